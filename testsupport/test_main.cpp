/*
 * Runs the GoogleTest tests, calling isolateProcessEnvironment() before the first one starts.
 */
#include "testsupport/TestEnvironment.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testsupport::isolateProcessEnvironment();
    return RUN_ALL_TESTS();
}
