// The painter against the image server as built: registered by the build's
// registration tool into this test process's registry and created by its
// identifier.
#include "widgets/Zbgradient.h"

#include "testsupport/BuiltImageServer.h"
#include "widgets/tests/GradientTestSupport.h"

#include <QPainter>
#include <cstdlib>
#include <gtest/gtest.h>

using gradienttest::TestTarget;
using platform::gui::Picture;

namespace {

// Compares channel by channel because the two formats order their bytes differently: the colour
// has red in its lowest byte, the pixel has blue there.
bool near(QRgb pixel, int32_t color, int tolerance) {
    return std::abs(qRed(pixel) - (color & 0xFF)) <= tolerance &&
           std::abs(qGreen(pixel) - ((color >> 8) & 0xFF)) <= tolerance &&
           std::abs(qBlue(pixel) - ((color >> 16) & 0xFF)) <= tolerance;
}

class GradientServerTest : public testing::Test {
protected:
    // A failed assertion here makes GoogleTest skip the test body, so no painter call runs without
    // the registered server.
    void SetUp() override { ASSERT_TRUE(testsupport::registerBuiltImageServer()); }

    // Declared before the painter, which takes its address, so the target is built first and
    // destroyed last.
    TestTarget target;
    Zbgradient painter{&target};
};

// With these settings the top row shows the end colour and row 31 the start colour, each within 8
// per channel.
TEST_F(GradientServerTest, AVerticalGradientOnAOnePixelStripEndsAtItsColours) {
    target.inner = QSize(1, 32);
    painter.setFillMethod(1);
    painter.setFromDirection(5);
    painter.Apply();
    const QImage image = target.picture.image();
    ASSERT_EQ(image.size(), QSize(1, 32));
    EXPECT_TRUE(near(image.pixel(0, 0), painter.EndColor(), 8)) << std::hex << image.pixel(0, 0);
    EXPECT_TRUE(near(image.pixel(0, 31), painter.StartColor(), 8)) << std::hex << image.pixel(0, 31);
    EXPECT_EQ(painter.CurrentPicture().image().size(), QSize(1, 32));
}

// Rotation, emboss and swirl may change the picture's size on the way, yet the target must receive
// 40 by 30.
TEST_F(GradientServerTest, EffectsAreStretchedBackToTheTargetsSize) {
    target.inner = QSize(40, 30);
    painter.setFillMethod(2);
    painter.setRotate(45);
    painter.setEmboss(2);
    painter.setSwirl(90);
    painter.Apply();
    EXPECT_EQ(target.picture.image().size(), QSize(40, 30));
}

TEST_F(GradientServerTest, APictureIsReadIntoTheGridTopRowFirst) {
    QImage quadrants(100, 50, QImage::Format_RGB32);
    QPainter paint(&quadrants);
    paint.fillRect(0, 0, 50, 25, Qt::red);
    paint.fillRect(50, 0, 50, 25, Qt::green);
    paint.fillRect(0, 25, 50, 25, Qt::blue);
    paint.fillRect(50, 25, 50, 25, Qt::yellow);
    // Painting must end before the image is handed over as a picture.
    paint.end();
    // The grid is set to 4 by 2 first, so columns 0 and 3 of its two rows fall in the four
    // coloured quarters.
    painter.setPatternWidth(4);
    painter.setPatternHeight(2);
    painter.setPatternPicture(Picture(quadrants));
    // The expected colour goes in as the pixel and the grid cell as the colour, since the cell has
    // red in its lowest byte.
    EXPECT_TRUE(near(qRgb(255, 0, 0), painter.Color(0, 0), 40));
    EXPECT_TRUE(near(qRgb(0, 255, 0), painter.Color(3, 0), 40));
    EXPECT_TRUE(near(qRgb(0, 0, 255), painter.Color(0, 1), 40));
    EXPECT_TRUE(near(qRgb(255, 255, 0), painter.Color(3, 1), 40));
    EXPECT_EQ(painter.FillMethod(), 2);
    EXPECT_EQ(painter.FillPattern(), 4);
}

} // namespace
