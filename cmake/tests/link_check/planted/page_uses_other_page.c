// A page that uses the page beside it.
#include "page/other.h"
