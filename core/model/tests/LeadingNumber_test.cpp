/*
 * Checks that spaces between digits are skipped, D marks an exponent, &O and &H choose octal and
 * hexadecimal, and a lone sign gives 0.
 */
#include "core/model/LeadingNumber.h"

#include <gtest/gtest.h>

using core::LeadingNumber;

TEST(LeadingNumber, ReadsLikeTheRunTime) {
    EXPECT_EQ(LeadingNumber(" 1615 198th Street"), 1615198);
    EXPECT_EQ(LeadingNumber("-.5"), -0.5);
    EXPECT_EQ(LeadingNumber("+3e"), 3);
    EXPECT_EQ(LeadingNumber("1.5D2"), 150);
    EXPECT_EQ(LeadingNumber("&O17"), 15);
    EXPECT_EQ(LeadingNumber("&H10000"), 65536);
    EXPECT_EQ(LeadingNumber("-"), 0);
}
