#include "core/services/modImgUtils.h"

#include "core/services/tests/StoppableSteps.h"
#include "platform/RunTimeError.h"
#include "platform/gui/Screen.h"
#include "testsupport/ImageBytes.h"
#include "testsupport/RecordingImageServer.h"
#include "testsupport/RunTimeErrors.h"

#include <QImage>
#include <atomic>
#include <gtest/gtest.h>

using namespace modImgUtils;
using platform::gui::DrawSurface;
using platform::gui::Picture;

namespace {

std::string bmpFile() {
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(qRgb(1, 2, 3));
    image.setPixel(2, 1, qRgb(200, 100, 50));
    return testsupport::imageBytes("BMP", image);
}

} // namespace

TEST(ImageText, EveryByteValueSurvivesTheRoundTrip) {
    std::string text;
    for (int i = 0; i < 256; ++i)
        text.push_back(static_cast<char>(i));
    text += std::string(3, '\0');
    const ByteArray bytes = StringToBytes(text);
    ASSERT_EQ(bytes.size(), 259u);
    EXPECT_EQ(bytes[255], 255);
    EXPECT_EQ(BytesToString(bytes), text);
}

TEST(ImageText, BitmapBytesBecomeAPictureAndTheSameBytesAgain) {
    const ByteArray file = StringToBytes(bmpFile());
    const Picture picture = BytesToPicture(file);
    EXPECT_EQ(picture.widthPixels(), 3);
    EXPECT_EQ(BytesToPicture(std::string_view(bmpFile())).image(), picture.image());
    ByteArray back;
    PictureToBytes(picture, back);
    EXPECT_EQ(back, file);

    const Picture copy = ClonePicture(picture);
    EXPECT_EQ(copy.image().pixel(2, 1), qRgb(200, 100, 50));
    PictureToBytes(copy, back);
    EXPECT_EQ(back, file);
}

TEST(ImageText, BytesThatAreNoPictureFail) {
    EXPECT_EQ(testsupport::errorNumberOf([] { BytesToPicture(ByteArray()); }), 481);
    EXPECT_EQ(testsupport::errorNumberOf([] { BytesToPicture(StringToBytes("not an image")); }), 481);
    // The same of the bytes as the image server hands them over.
    EXPECT_EQ(testsupport::errorNumberOf([] { BytesToPicture(std::string_view()); }), 481);
    EXPECT_EQ(testsupport::errorNumberOf([] { BytesToPicture(std::string_view("not an image")); }), 481);
}

// A BMP's size read from its header alone: stored bottom row first, top row
// first (a negative height) or with an OS/2 header of 16-bit sides; nothing
// for text that is no BMP, is cut short, or gives no size.
TEST(ImageText, ABitmapsSizeComesFromItsHeader) {
    std::string bottomUp = testsupport::imageBytes("BMP", 37, 5, Qt::red);
    std::string topDown = bottomUp;
    topDown.replace(22, 4, std::string("\xFB\xFF\xFF\xFF", 4)); // -5
    // File header, then a 12-byte header: sides 300 x 2, one plane, 24 bits.
    const std::string os2 = std::string("BM") + std::string(12, '\0') + std::string("\x0C\0\0\0", 4) +
                            std::string("\x2C\x01\x02\0\x01\0\x18\0", 8);
    std::string noHeight = bottomUp;
    noHeight.replace(22, 4, std::string(4, '\0'));
    const struct {
        const char* what;
        std::string bytes;
        std::optional<QSize> size;
    } cases[] = {
        {"bottom up", bottomUp, QSize(37, 5)},
        {"top down", topDown, QSize(37, 5)},
        {"OS/2", os2, QSize(300, 2)},
        {"no BMP", testsupport::imageBytes("PNG", 37, 5, Qt::red), std::nullopt},
        {"cut short", bottomUp.substr(0, 20), std::nullopt},
        {"no height", noHeight, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BitmapSize(c.bytes), c.size) << c.what;
}

// The pixels of the server's BMP, or a picture that keeps its file (a
// document's), read as a job's step: the picture the bytes make, or
// JobCancelled once the job is to stop.
TEST(ImageText, PicturesReadAsAJobsStepStopWithTheJob) {
    std::atomic<bool> stop = false;
    StoppableSteps steps(stop);
    const std::string bmp = bmpFile();
    const std::string png = testsupport::imageBytes("PNG", 37, 5, Qt::red);
    EXPECT_EQ(PicturePixelsOf(steps, bmp).image(), Picture::pixelsOf(bmp).image());
    EXPECT_EQ(testsupport::errorNumberOf([&] { PicturePixelsOf(steps, "not an image"); }), 481);
    const Picture kept = BytesToPicture(steps, png);
    EXPECT_EQ(kept.image(), BytesToPicture(std::string_view(png)).image());
    EXPECT_EQ(kept.fileBytes(), png);
    EXPECT_EQ(testsupport::errorNumberOf([&] { BytesToPicture(steps, ""); }), 481);
    stop = true;
    EXPECT_THROW(PicturePixelsOf(steps, bmp), modMain::JobCancelled);
    EXPECT_THROW(BytesToPicture(steps, png), modMain::JobCancelled);
}

// A picture's PNG file, made as a job's step: the same pixels read back, in
// true colour or with their alpha, and made a band of rows at a time, the
// stop asked before each band, so that Escape stops the encoding of a
// camera's photo within a few rows.
TEST(ImageText, APngFileHoldsThePixelsAndAsksToStopEverySixtyFourRows) {
    QImage opaque(37, 300, QImage::Format_RGB32);
    QImage clear(37, 300, QImage::Format_ARGB32);
    for (int y = 0; y < opaque.height(); ++y)
        for (int x = 0; x < opaque.width(); ++x) {
            opaque.setPixel(x, y, qRgb(x * 7, y, (x ^ y) & 0xFF));
            clear.setPixel(x, y, qRgba(x * 7, y, (x ^ y) & 0xFF, (x * y) & 0xFF));
        }
    for (const QImage& image : {opaque, clear}) {
        int asked = 0;
        const std::optional<std::string> file = PngFileOf(image, [&asked] {
            ++asked;
            return false;
        });
        ASSERT_TRUE(file);
        const QImage read = QImage::fromData(QByteArray::fromStdString(*file), "PNG");
        EXPECT_EQ(read.hasAlphaChannel(), image.hasAlphaChannel());
        EXPECT_EQ(read.convertToFormat(image.format()), image);
        EXPECT_GE(asked, (image.height() + 63) / 64);
    }

    // Stopped as it asks before its second band: nothing, and no more asking.
    int asked = 0;
    EXPECT_FALSE(PngFileOf(opaque, [&asked] { return ++asked == 3; }));
    EXPECT_EQ(asked, 3);
    std::atomic<bool> stop = true;
    StoppableSteps steps(stop);
    EXPECT_THROW(PngFileOf(steps, Picture(opaque)), modMain::JobCancelled);
}

TEST(ImageText, CaptureFillsOnlyTheZeroSizes) {
    platform::gui::setTwipsPerPixel(15);
    DrawSurface surface(200, 100);
    surface.pset(10, 20, 0x0000FF);
    int32_t width = 0;
    int32_t height = 0;
    auto picture = CapturePicture(surface, width, height);
    ASSERT_TRUE(picture);
    EXPECT_EQ(width, 200);
    EXPECT_EQ(height, 100);
    EXPECT_EQ(picture->image().size(), QSize(200, 100));
    EXPECT_EQ(picture->image().pixel(10, 20), qRgb(255, 0, 0));

    surface.setScaleMode(platform::gui::ScaleMode::Twips); // still 200 x 100 pixels
    width = 50;
    height = 0;
    picture = CapturePicture(surface, width, height);
    ASSERT_TRUE(picture);
    EXPECT_EQ(width, 50);
    EXPECT_EQ(height, 100);
    EXPECT_EQ(picture->image().size(), QSize(50, 100));
    platform::gui::setTwipsPerPixel(0);
}

TEST(ImageText, CaptureOfNothingGivesNoPicture) {
    DrawSurface empty;
    int32_t width = 0;
    int32_t height = 0;
    EXPECT_FALSE(CapturePicture(empty, width, height));
    DrawSurface surface(4, 4);
    width = -3;
    EXPECT_FALSE(CapturePicture(surface, width, height));
    EXPECT_EQ(height, 4);
}

TEST(ImageText, ErrorTexts) {
    EXPECT_EQ(ImageErrorText(210, ""), "Unable to retrieve image using HTTP/FTP");
    EXPECT_EQ(ImageErrorText(10, "  bad header "), "Invalid image ( bad header)");
    EXPECT_EQ(ImageErrorText(40, ""), "Image type is read only");
    EXPECT_EQ(ImageErrorText(999, " detail"), " ( detail)");
    EXPECT_EQ(ImageErrorText(999, ""), "");
}

TEST(ImageText, ExtensionOfAPath) {
    EXPECT_EQ(GetImageExtension("/home/me/Photo.JPG "), "jpg");
    EXPECT_EQ(GetImageExtension("/home/me.d/photo"), "d/photo");
    EXPECT_EQ(GetImageExtension("/home/me/photo"), "");
    EXPECT_EQ(GetImageExtension("photo."), "");
}

namespace {

std::vector<std::pair<std::string, std::string>> entries(clsMemMan& store) {
    std::vector<std::pair<std::string, std::string>> result;
    for (int32_t i = 0; i <= store.VariableCount(); ++i)
        result.emplace_back(store.GetVariableByIndex(i), store.GetValueByIndex(i));
    return result;
}

} // namespace

TEST(ImageInfo, DescriptionFillsTheStore) {
    auto server =
        std::make_shared<testsupport::RecordingImageServer>("type=PNG|width=640|height=480|x=1=2|noequals|Width=641");
    clsMemMan store;
    store.SetVariableEx("old", "entry");
    GetImageInfo(std::string("\x89PNG\0", 5), store, core::ImageServer(server));
    EXPECT_EQ(server->methods(), std::vector<std::string>{"imh10"});
    EXPECT_EQ(server->imageOf(1), std::string("\x89PNG\0", 5));
    EXPECT_EQ(entries(store), (std::vector<std::pair<std::string, std::string>>{
                                  {"height", "480"}, {"type", "PNG"}, {"width", "641"}, {"x", "1"}}));
    EXPECT_EQ(store.GetVariableEx("WIDTH"), "641");
}

TEST(ImageInfo, ErrorResultOrNothingLeavesTheStoreEmpty) {
    for (const char* answer : {"|_error_|Unable to read image: key=value", ""}) {
        clsMemMan store;
        store.SetVariableEx("old", "entry");
        GetImageInfo("not an image", store,
                     core::ImageServer(std::make_shared<testsupport::RecordingImageServer>(answer)));
        EXPECT_EQ(store.VariableCount(), -1) << answer;
    }
}
