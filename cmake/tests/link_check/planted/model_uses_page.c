// A model that uses its page.
#include "page/page.h"
