/*
 * Adds up the page, other and base values, 1 + 1 + 1 = 3.
 */
#include "base/base.h"
#include "page/other.h"
#include "page/page.h"
int top_value(void) { return page_value() + other_value() + base_value(); }
