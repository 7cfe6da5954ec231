// A model that uses its page, named by a macro.
#define PAGE_HEADER "page/page.h"
#include PAGE_HEADER
