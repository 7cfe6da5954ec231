// A model that uses its page, named in angle brackets.
#include <page/page.h>
