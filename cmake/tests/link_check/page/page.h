/*
 * Declares page_value and passes on the declarations of model and base.
 */
#include "model/model.h"
int page_value(void);
