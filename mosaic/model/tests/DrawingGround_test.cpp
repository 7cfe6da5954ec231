#include "mosaic/model/DrawingGround.h"

#include <gtest/gtest.h>
#include <stdexcept>

// The ground is laid a band of rows at a time, asked before each band
// whether to go on: a stop comes within a band, not after the whole drawing.
TEST(DrawingGroundTest, TheGroundIsLaidABandAtATimeAskedBeforeEach) {
    int asked = 0;
    const QImage drawing = DrawingOnGround({7, 3 * BandRows + 1}, Qt::red, [&] { ++asked; });
    EXPECT_EQ(asked, 4);
    ASSERT_EQ(drawing.size(), QSize(7, 3 * BandRows + 1));
    EXPECT_EQ(drawing.format(), QImage::Format_RGB32);
    for (int y = 0; y < drawing.height(); ++y)
        for (int x = 0; x < drawing.width(); ++x)
            ASSERT_EQ(drawing.pixel(x, y), QColor(Qt::red).rgb()) << x << "," << y;

    int bands = 0;
    EXPECT_THROW(DrawingOnGround({7, 3 * BandRows}, Qt::red,
                                 [&] {
                                     if (++bands == 2)
                                         throw std::runtime_error("stopped");
                                 }),
                 std::runtime_error);
    EXPECT_EQ(bands, 2);
}
