/*
 * Checks the conversion between pixels and twips, the screen's size and depth, and the rule about
 * which thread may read them. Tests put fixed values in place of the real screen's and give them
 * back at the end with 0 or std::nullopt, since the values are shared by the whole program and
 * would carry over into the next test.
 */
#include "platform/gui/Screen.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <thread>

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
    // 1024 pixels at 15 twips each are 15360, and 768 are 11520.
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

TEST(Screen, ConvertsThroughValuesHandedToAWorker) {
    // The struct carries its own factors, so a worker needs no screen; they differ to show that X
    // uses 15 and Y uses 12.
    const TwipsPerPixel twips{15, 12};
    EXPECT_EQ(twips.pixelsToTwipsX(10), 150);
    EXPECT_EQ(twips.pixelsToTwipsY(10), 120);
    EXPECT_EQ(twips.twipsToPixelsX(37.5), 2);
    EXPECT_EQ(twips.twipsToPixelsY(1e300), std::numeric_limits<int>::max());
    setTwipsPerPixel(15);
    EXPECT_EQ(screenTwipsPerPixel(), (TwipsPerPixel{15, 15}));
    setTwipsPerPixel(0);
}

TEST(ScreenDeathTest, AWorkerThatReadsTheScreenStopsTheProgramNamingTheRead) {
    // The threadsafe style runs the test program afresh for a death test instead of going on from
    // a fork, which suits code that starts threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    checkScreenReadsOnGuiThread(true);
    setTwipsPerPixel(15); // fixed values are checked too
    EXPECT_DEATH(std::thread([] { twipsPerPixelX(); }).join(), "twipsPerPixelX read off the GUI thread");
    EXPECT_DEATH(std::thread([] { screenMetrics(); }).join(), "screenMetrics read off the GUI thread");
    // The GUI thread reads as ever.
    EXPECT_EQ(twipsPerPixelY(), 15);
    setTwipsPerPixel(0);
}
