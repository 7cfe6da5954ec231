// The thumbnail object against the image server as built, registered in this
// test process's registry and created by its identifier.
#include "imaging/clsZbimageThumb.h"

#include "platform/gui/DrawSurface.h"
#include "testsupport/BuiltImageServer.h"
#include "testsupport/ImageBytes.h"
#include "testsupport/TempDir.h"

#include <QRect>
#include <gtest/gtest.h>

#include <cmath>

using testsupport::decodedImage;
using testsupport::imageBytes;

namespace {

// The smallest rectangle holding every pixel of the area that is not the colour.
QRect pixelsOtherThan(const QImage& image, QRgb colour, const QRect& area) {
    // A null QRect united with another rectangle gives that other one, so a uniform area ends as
    // QRect(), the value the tests compare against. The mask leaves alpha out of the comparison.
    QRect found;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != (colour & 0xFFFFFF))
                found |= QRect(x, y, 1, 1);
    return found;
}

// Alpha counts here, unlike in pixelsOtherThan: qRgb sets it to 255, so only an opaque pixel of
// exactly that colour matches.
bool holds(const QImage& image, QRgb colour, const QRect& area) {
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixel(x, y) == colour)
                return true;
    return false;
}

// The tests start from a 200 x 100 picture and the default 120 x 120 box. Fitting scales by 0.6 to
// 120 x 60, which leaves (120 - 60) / 2 = 30 rows above and below it on a canvas.
class ThumbOnServer : public testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here makes the test framework skip the test body, so no test goes on
        // without the registered server.
        ASSERT_TRUE(testsupport::registerBuiltImageServer());
        thumb.setImage(imageBytes("PNG", 200, 100, Qt::darkGreen));
    }

    // Measured in the object's own font, so the expected heights follow whatever font this machine
    // really draws with.
    int captionHeight(const std::string& text) {
        platform::gui::DrawSurface surface;
        surface.setFont(*thumb.Font());
        return static_cast<int>(std::nearbyint(surface.textHeight(text)));
    }

    // An ASSERT may only stand in a function returning void, so a failure is recorded here and the
    // test runs on.
    QImage thumbnail() {
        EXPECT_TRUE(thumb.Thumbnail());
        return thumb.OutputPicture().image();
    }

    clsZbimageThumb thumb;
};

} // namespace

TEST_F(ThumbOnServer, TheThumbnailFitsTheBoxWithCanvasBorderAndFrameAround) {
    // Border and frame count on both sides: 120 + 2 * (3 + 8) = 142, and 60 + 2 * (2 + 4) = 72. A
    // caption brings the full box height and 20 rows: 120 + 20 + 2 * (1 + 2) = 146.
    const struct {
        bool canvas;
        const char* caption;
        int border;
        int frame;
        int width;
        int height; // without the caption's own height
    } cases[] = {
        {false, "", 0, 0, 120, 60},     // the fitted picture alone
        {true, "", 0, 0, 120, 120},     // exactly the box
        {true, "", 3, 8, 142, 142},     // box, border and frame
        {false, "", 2, 4, 132, 72},     // picture, border and frame
        {false, "Sea", 0, 0, 120, 140}, // the box and the caption area
        {false, "Sea", 1, 2, 126, 146},
    };
    // One object serves all cases, so each sets all four settings; one left out would carry over
    // from the case before.
    for (const auto& c : cases) {
        thumb.Canvas = c.canvas;
        thumb.setCaption(c.caption);
        thumb.setBorderSize(c.border);
        thumb.setFrameSize(c.frame);
        const int captionRows = *c.caption ? captionHeight(c.caption) : 0;
        EXPECT_EQ(thumbnail().size(), QSize(c.width, c.height + captionRows))
            << c.canvas << " " << c.caption << " " << c.border << " " << c.frame;
        EXPECT_EQ(thumb.OutputImageWidth(), c.width);
    }
}

TEST_F(ThumbOnServer, TheCaptionIsPrintedCentredInItsAreaAndNowhereElse) {
    thumb.setBorderSize(2);
    thumb.setFrameSize(4);
    thumb.setFontColor(0x0000FF); // red
    thumb.setCaption("Harbour");
    const QImage image = thumbnail();
    const int inside = 2 + 4;
    const QRect box(inside, inside, 120, 120);
    // The picture's band holds only picture and canvas.
    const QRect upper = pixelsOtherThan(image, qRgb(255, 255, 255), box);
    // The 60 picture rows start 30 below the top of the box, with white canvas above and below.
    EXPECT_EQ(upper, QRect(inside, inside + 30, 120, 60));
    EXPECT_EQ(pixelsOtherThan(image, qRgb(0, 128, 0), upper), QRect());

    const QRect band(inside, inside + 120, 120, image.height() - 2 * inside - 120);
    const QRect caption = pixelsOtherThan(image, qRgb(255, 255, 255), band);
    ASSERT_FALSE(caption.isEmpty());
    // This comes to 5 + 2 + 120 + 5 = 132, six rows below the top of the band at 126.
    EXPECT_GE(caption.top(), static_cast<int>(1.25 * 4) + 2 + 120 + 5);
    EXPECT_LE(std::abs((caption.left() - band.left()) - (band.right() - caption.right())), 2) << caption.left();
    // Smoothed letter edges are blends of red and white, so one pure red pixel is enough.
    EXPECT_TRUE(holds(image, qRgb(255, 0, 0), caption));
}

TEST_F(ThumbOnServer, ABlankCaptionMakesItsAreaButPrintsNothingVisible) {
    thumb.setCaption("   ");
    const QImage image = thumbnail();
    EXPECT_EQ(image.height(), 120 + captionHeight("   ") + 20);
    EXPECT_EQ(pixelsOtherThan(image, qRgb(255, 255, 255), QRect(0, 120, 120, image.height() - 120)), QRect());
}

TEST_F(ThumbOnServer, TheShadowLiesItsOffsetAwayInItsDirection) {
    thumb.setCaption("Hi");
    thumb.setCaptionShadowOffset(3);
    const QRect band(0, 120, 120, 20 + captionHeight("Hi"));
    // Taken while the shadow is still off: this is the reference from which the expected
    // rectangles are built.
    const QRect text = pixelsOtherThan(thumbnail(), qRgb(255, 255, 255), band);
    ASSERT_FALSE(text.isEmpty());
    thumb.CaptionShadow = true;
    // Each expected rectangle unites the text with its copy moved by 3. Text in columns 50 to 69
    // with a shadow to the right covers 50 to 72.
    const struct {
        int direction;
        QRect expected;
    } cases[] = {
        {4, text.adjusted(0, 0, 3, 3)},   // down and right
        {0, text.adjusted(-3, -3, 0, 0)}, // up and left
        {7, text.adjusted(-3, 0, 0, 0)},  // left
    };
    for (const auto& c : cases) {
        thumb.setCaptionShadowDirection(c.direction);
        const QImage image = thumbnail();
        EXPECT_EQ(pixelsOtherThan(image, qRgb(255, 255, 255), band), c.expected) << c.direction;
        EXPECT_TRUE(holds(image, qRgb(192, 192, 192), band)) << "the shadow in its own colour " << c.direction;
    }
}

TEST_F(ThumbOnServer, ResizeReplacesTheThumbnailAndItsInformation) {
    ASSERT_TRUE(thumb.Thumbnail());
    EXPECT_EQ(thumb.OutputImageWidth(), 120);
    ASSERT_TRUE(thumb.Resize(50, 40, 0));
    EXPECT_EQ(thumb.OutputImageWidth(), 50);
    EXPECT_EQ(thumb.OutputImageHeight(), 40);
    // Mode 11 keeps the 2:1 proportions, so 50 x 40 becomes 50 x 25. Starting from the previous 50
    // x 40 output would have given 40 rows, so the source picture is what gets resized.
    ASSERT_TRUE(thumb.Resize(50, 40, 11));
    EXPECT_EQ(thumb.OutputImageWidth(), 50);
    EXPECT_EQ(thumb.OutputImageHeight(), 25);
}

TEST_F(ThumbOnServer, PicturesTravelThroughFilesAndTypes) {
    testsupport::TempDir dir;
    ASSERT_TRUE(thumb.Resize(30, 20, 1));
    ASSERT_TRUE(thumb.SaveOutputImage(dir.file("small.png")));
    ASSERT_TRUE(thumb.SaveImage(dir.file("large.tiff")));

    clsZbimageThumb loaded;
    ASSERT_TRUE(loaded.LoadImage(dir.file("small.png")));
    EXPECT_EQ(loaded.ImageWidth(), 30);
    EXPECT_EQ(decodedImage(loaded.Image().bytes()).size(), QSize(30, 20)); // BMP by default
    // The blob type changes only how the stored picture is handed out; the size stays 30 x 20.
    loaded.setBlobType(17);
    EXPECT_EQ(decodedImage(loaded.Image().bytes()).size(), QSize(30, 20));
    EXPECT_TRUE(loaded.Image().bytes().starts_with("\xFF\xD8")); // JPEG
    ASSERT_TRUE(loaded.LoadImage(dir.file("large.tiff")));
    EXPECT_EQ(loaded.ImageHeight(), 100);

    loaded.RaiseErrors = false;
    EXPECT_FALSE(loaded.LoadImage(dir.file("none.png")));
    EXPECT_EQ(loaded.Error(), 10);
    EXPECT_TRUE(loaded.ErrorText().starts_with("Invalid image ( ")) << loaded.ErrorText();
    thumb.RaiseErrors = false;
    // The folder "missing" was not made, so the write fails, with 20 where a failed load gives 10.
    EXPECT_FALSE(thumb.SaveImage(dir.file("missing/large.png")));
    EXPECT_EQ(thumb.Error(), 20);
}
