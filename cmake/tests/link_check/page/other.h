/*
 * Declares other_value and passes on base_value's declaration, which other.c calls.
 */
#include "base/base.h"
int other_value(void);
