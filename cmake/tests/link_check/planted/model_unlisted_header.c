// A model whose header of its own, listed by no target, uses its page.
#include "model/detail/helper.h"
