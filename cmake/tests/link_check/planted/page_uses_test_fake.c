// A library that uses a test's fake.
#include "base/tests/fake.h"
