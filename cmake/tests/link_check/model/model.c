/*
 * Passes base_value through unchanged, so the model layer also yields 1.
 */
#include "model/model.h"
int model_value(void) { return base_value(); }
