// A header of the model that no target lists, which uses the page.
#include "page/page.h"
