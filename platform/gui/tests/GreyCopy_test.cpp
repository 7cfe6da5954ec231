/*
 * Checks that a grey copy weighs red, green and blue into one level, keeps alpha, and works for a
 * QImage as well as for a Picture, including an empty one.
 */
#include "platform/gui/GreyCopy.h"

#include <gtest/gtest.h>

using platform::gui::GreyCopy;

TEST(GreyCopy, EveryPixelTakesItsGreyLevelAndKeepsItsTransparency) {
    QImage image(4, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(255, 255, 255, 255));
    image.setPixel(1, 0, qRgba(255, 0, 0, 255));     // 76.2 -> 76
    image.setPixel(2, 0, qRgba(0, 0, 255, 128));     // 29.2 -> 29
    // The sum is 231.9, so cutting off the fraction instead of rounding would give 231.
    image.setPixel(3, 0, qRgba(236, 233, 216, 255)); // 70.5 + 136.7 + 24.7 -> 232
    const QImage grey = GreyCopy(image);
    ASSERT_EQ(grey.size(), image.size());
    EXPECT_EQ(grey.pixel(0, 0), qRgba(255, 255, 255, 255));
    EXPECT_EQ(grey.pixel(1, 0), qRgba(76, 76, 76, 255));
    EXPECT_EQ(grey.pixel(2, 0), qRgba(29, 29, 29, 128));
    EXPECT_EQ(grey.pixel(3, 0), qRgba(232, 232, 232, 255));
}

TEST(GreyCopy, AnEmptyPictureStaysEmpty) {
    EXPECT_TRUE(GreyCopy(platform::gui::Picture()).isEmpty());
    QImage opaque(2, 2, QImage::Format_RGB32);
    opaque.fill(qRgb(0, 255, 0));
    const platform::gui::Picture grey = GreyCopy(platform::gui::Picture(opaque));
    // Pure green weighs about 149.6 and rounds up to 150.
    EXPECT_EQ(grey.image().pixel(1, 1), qRgb(150, 150, 150));
}
