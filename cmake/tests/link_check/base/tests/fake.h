// A stand-in of base for its tests.
#include "base/base.h"
