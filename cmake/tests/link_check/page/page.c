/*
 * Returns model_value's result, so a call passes through model to base.
 */
#include "page/page.h"
int page_value(void) { return model_value(); }
