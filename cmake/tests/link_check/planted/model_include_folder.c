// A model that uses its page through an include folder of the page's.
#include "page.h"
