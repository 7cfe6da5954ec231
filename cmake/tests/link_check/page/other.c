/*
 * Takes its value straight from base_value, without going through the model.
 */
#include "page/other.h"
int other_value(void) { return base_value(); }
