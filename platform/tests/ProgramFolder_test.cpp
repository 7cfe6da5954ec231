/*
 * Checks that the program folder defaults to the one holding the test executable, and that an
 * empty path undoes an override.
 */
#include "platform/ProgramFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

TEST(ProgramFolder, IsTheRunningExecutablesFolderUnlessSetElsewhere) {
    const auto folder = platform::programFolder();
    EXPECT_TRUE(std::filesystem::exists(folder / "platform_tests"));
    platform::setProgramFolder("/some/where");
    EXPECT_EQ(platform::programFolder(), "/some/where");
    platform::setProgramFolder({});
    EXPECT_EQ(platform::programFolder(), folder);
}
