/*
 * Supplies the constant 1 that the values of the layers above add up from.
 */
#include "base/base.h"
int base_value(void) { return 1; }
