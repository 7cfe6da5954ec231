#include "platform/gui/Screen.h"

#include <gtest/gtest.h>

using namespace platform::gui;

TEST(Screen, FixedTwipsConvertBothWaysRoundingHalfToEven) {
    setTwipsPerPixel(15);
    EXPECT_EQ(twipsPerPixelX(), 15);
    EXPECT_EQ(pixelsToTwipsY(10), 150);
    EXPECT_EQ(twipsToPixelsX(150), 10);
    EXPECT_EQ(twipsToPixelsX(37.5), 2); // 2.5 pixels
    EXPECT_EQ(twipsToPixelsX(52.5), 4); // 3.5 pixels
    setTwipsPerPixel(0);
    EXPECT_GT(twipsPerPixelX(), 0);
}
