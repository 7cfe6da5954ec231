/*
 * Exits with 0, a passing test, exactly when base_value returns 1.
 */
#include "base/tests/fake.h"
int main(void) { return base_value() - 1; }
