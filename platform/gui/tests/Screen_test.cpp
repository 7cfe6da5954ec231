#include "platform/gui/Screen.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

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

TEST(Screen, FixedMetricsStandInForTheScreenUntilReleased) {
    setTwipsPerPixel(15);
    setScreenMetrics(ScreenMetrics{1024, 768, 8});
    EXPECT_EQ(screenMetrics().depth, 8);
    EXPECT_EQ(screenWidthTwips(), 15360);
    EXPECT_EQ(screenHeightTwips(), 11520);
    setScreenMetrics(std::nullopt);
    setTwipsPerPixel(0);
    EXPECT_GT(screenMetrics().widthPixels, 0); // the offscreen screen
    EXPECT_GE(screenMetrics().depth, 16);
}

TEST(Screen, AmountsBeyondThirtyTwoBitsConvertWithoutWrapping) {
    setTwipsPerPixel(15);
    // 200,000,000 pixels are 3,000,000,000 twips: beyond a 32-bit int.
    EXPECT_EQ(pixelsToTwipsX(200'000'000), 3'000'000'000LL);
    EXPECT_EQ(pixelsToTwipsY(-200'000'000), -3'000'000'000LL);
    // Twips whose pixels leave the int range end at its bounds.
    EXPECT_EQ(twipsToPixelsX(1e300), std::numeric_limits<int>::max());
    EXPECT_EQ(twipsToPixelsY(-1e300), std::numeric_limits<int>::min());
    EXPECT_EQ(twipsToPixelsX(std::nan("")), 0);
    setTwipsPerPixel(0);
}
