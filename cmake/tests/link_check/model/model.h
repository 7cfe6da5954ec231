/*
 * Declares model_value and brings base_value along to whatever includes it.
 */
#include "base/base.h"
int model_value(void);
