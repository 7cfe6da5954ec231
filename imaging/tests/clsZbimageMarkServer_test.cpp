// The mark object against the image server as built, registered in this test
// process's registry and created by its identifier.
#include "imaging/clsZbimageMark.h"

#include "testsupport/BuiltImageServer.h"
#include "testsupport/ImageBytes.h"
#include "testsupport/TempDir.h"

#include <QPainter>
#include <gtest/gtest.h>

using testsupport::decodedImage;
using testsupport::imageBytes;

namespace {

// A picture whose every pixel differs from its neighbours.
QImage pattern(int width, int height) {
    // Each channel mixes x and y with its own factors, so a picture that came back shifted,
    // mirrored or with swapped channels would not compare equal.
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * 5 + y * 53) % 256, (x * y * 7) % 256));
    return image;
}

// Compares the colours pixel by pixel, so two images can be equal although they store their pixels
// in different formats.
bool samePixels(const QImage& a, const QImage& b) {
    // Unequal sizes end the comparison first, which keeps the loop from reading outside b.
    if (a.size() != b.size())
        return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return false;
    return true;
}

// Gives each test its own directory and mark object and registers the server before the test body.
// Members are constructed before SetUp, so the mark already exists when the server is registered.
// If registration fails, the assertion keeps the body from running.
class MarkOnServer : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(testsupport::registerBuiltImageServer()); }

    testsupport::TempDir dir;
    clsZbimageMark mark;
};

} // namespace

TEST_F(MarkOnServer, WithoutAWatermarkTheCoverComesBackAsItWasWithItsCaption) {
    const QImage cover = pattern(40, 30);
    mark.setImage(imageBytes("PNG", cover));
    ASSERT_TRUE(mark.Watermark());
    EXPECT_TRUE(samePixels(mark.OutputPicture().image(), cover));

    mark.setCaption("Hi");
    // Red sits in the lowest byte of a colour, so this is yellow.
    mark.setFontColor(0x00FFFF);
    ASSERT_TRUE(mark.Watermark());
    const QImage captioned = mark.OutputPicture().image();
    ASSERT_EQ(captioned.size(), cover.size());
    EXPECT_FALSE(samePixels(captioned, cover));
    // The short caption does not reach the bottom right corner, so the cover must be unchanged
    // there.
    EXPECT_EQ(captioned.pixel(39, 29), cover.pixel(39, 29));
    // Handed out in the default type, JPEG.
    EXPECT_TRUE(mark.OutputImage().bytes().starts_with("\xFF\xD8"));
}

TEST_F(MarkOnServer, TheWatermarkIsLaidOverTheCoverAtItsOffset) {
    mark.setImage(imageBytes("PNG", 16, 16, Qt::red));
    mark.setWatermarkImage(imageBytes("PNG", 4, 4, Qt::blue));
    mark.setWatermarkType(1); // laid over as it is
    mark.setWatermarkTransparency(1);
    // The 4 x 4 mark at 6,2 covers columns 6 to 9 and rows 2 to 5. Pixel 7,3 therefore lies inside
    // it, and 10,6 is the first one diagonally past its corner.
    mark.setWatermarkXoffset(6);
    mark.setWatermarkYoffset(2);
    ASSERT_TRUE(mark.Watermark());
    const QImage image = mark.OutputPicture().image();
    EXPECT_EQ(image.pixel(1, 1), qRgb(255, 0, 0));
    // The limits leave room for a trace of the red cover under the blue mark instead of asking for
    // pure blue.
    EXPECT_GT(qBlue(image.pixel(7, 3)), 240);
    EXPECT_LT(qRed(image.pixel(7, 3)), 15);
    EXPECT_EQ(image.pixel(10, 6), qRgb(255, 0, 0));
}

TEST_F(MarkOnServer, AHiddenPictureComesBackOutOfItsCarrier) {
    QImage hidden(8, 8, QImage::Format_RGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            hidden.setPixel(x, y, qRgb(x * 32, x * 32, x * 32)); // grey levels survive
    testsupport::writeFile(dir.file("cover.png"), imageBytes("PNG", pattern(64, 64)));
    testsupport::writeFile(dir.file("hidden.png"), imageBytes("PNG", hidden));

    ASSERT_TRUE(mark.Stegano(dir.file("cover.png"), dir.file("hidden.png"), dir.file("carrier.png")));
    // The size of the hidden picture is passed in by the caller, so it has to be known when
    // extracting.
    ASSERT_TRUE(mark.ExtractStegano(8, 8, dir.file("carrier.png"), dir.file("found.png"), 100));
    const QImage found = decodedImage(testsupport::readFile(dir.file("found.png")));
    ASSERT_EQ(found.size(), QSize(8, 8));
    // Column x was hidden with the grey level x * 32, from 0 to 224. One row is enough to compare,
    // as all rows are alike.
    for (int x = 0; x < 8; ++x)
        EXPECT_NEAR(qGray(found.pixel(x, 5)), x * 32, 2) << x;

    // With RaiseErrors off a failure comes back as false, and its number is read from Error().
    mark.RaiseErrors = false;
    EXPECT_FALSE(mark.Stegano(dir.file("cover.png"), dir.file("none.png"), dir.file("carrier2.png")));
    EXPECT_EQ(mark.Error(), 30);
    EXPECT_FALSE(mark.ExtractStegano(8, 8, dir.file("none.png"), dir.file("found2.png"), 100));
    EXPECT_EQ(mark.Error(), 30);
}

TEST_F(MarkOnServer, SignaturesTellPicturesApart) {
    testsupport::writeFile(dir.file("one.png"), imageBytes("PNG", pattern(20, 10)));
    testsupport::writeFile(dir.file("same.bmp"), imageBytes("BMP", pattern(20, 10)));
    testsupport::writeFile(dir.file("other.png"), imageBytes("PNG", 20, 10, Qt::gray));

    const std::string signature = mark.ExtractSignature(dir.file("one.png"));
    EXPECT_FALSE(signature.empty());
    EXPECT_EQ(mark.ExtractSignature(dir.file("one.png")), signature);
    EXPECT_TRUE(mark.CompareImages(dir.file("one.png"), dir.file("one.png")));
    EXPECT_TRUE(mark.CompareImages(dir.file("one.png"), dir.file("same.bmp"))); // the pixels count, not the file
    EXPECT_FALSE(mark.CompareImages(dir.file("one.png"), dir.file("other.png")));

    mark.RaiseErrors = false;
    // Two files that both fail to give a signature must not count as equal, even under the same
    // name.
    EXPECT_FALSE(mark.CompareImages(dir.file("none.png"), dir.file("none.png")));
    EXPECT_EQ(mark.Error(), 30);
    EXPECT_FALSE(mark.CompareImages(dir.file("one.png"), dir.file("none.png")));
}
