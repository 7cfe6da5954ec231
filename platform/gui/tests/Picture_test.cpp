#include "platform/gui/Picture.h"

#include "platform/RunTimeError.h"
#include "platform/gui/Screen.h"
#include "testsupport/RunTimeErrors.h"

#include <QBuffer>
#include <QImageWriter>
#include <gtest/gtest.h>

using platform::gui::Picture;

namespace {

std::string encode(const QImage& image, const char* format) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(image);
    return std::string(data.constData(), static_cast<size_t>(data.size()));
}

QImage sample() {
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(qRgb(10, 20, 30));
    image.setPixel(2, 1, qRgb(255, 0, 0));
    return image;
}

} // namespace

TEST(Picture, SaveFormIsHeaderThenTheFileItWasLoadedFrom) {
    const std::string png = encode(sample(), "png");
    const Picture picture = Picture::fromFileBytes(png);
    const std::string saved = picture.save();
    ASSERT_EQ(saved.size(), png.size() + 8);
    EXPECT_EQ(saved.substr(0, 4), std::string("lt\0\0", 4));
    const uint32_t count =
        uint8_t(saved[4]) | uint8_t(saved[5]) << 8 | uint8_t(saved[6]) << 16 | uint8_t(saved[7]) << 24;
    EXPECT_EQ(count, png.size());
    EXPECT_EQ(saved.substr(8), png);

    const Picture back = Picture::load(saved + "slack");
    EXPECT_EQ(back.image().convertToFormat(QImage::Format_RGB32), sample());
}

TEST(Picture, ChangedImageSavesAsBitmap) {
    Picture picture = Picture::fromFileBytes(encode(sample(), "png"));
    picture.mutableImage().setPixel(0, 0, qRgb(1, 2, 3));
    const std::string file = picture.fileBytes();
    EXPECT_EQ(file.substr(0, 2), "BM");
    EXPECT_EQ(Picture::load(picture.save()).image().pixel(0, 0), qRgb(1, 2, 3));
}

TEST(Picture, PixelsAloneKeepNoFileAndHandThemselvesOutAsABitmap) {
    const Picture picture = Picture::pixelsOf(encode(sample(), "png"));
    EXPECT_EQ(picture.image().convertToFormat(QImage::Format_RGB32), sample());
    EXPECT_EQ(picture.fileBytes().substr(0, 2), "BM");
    EXPECT_EQ(testsupport::errorNumberOf([] { Picture::pixelsOf("no picture"); }), 481);
}

TEST(Picture, EmptyPictureSavesACountOfZeroAndLoadsBack) {
    const std::string saved = Picture().save();
    EXPECT_EQ(saved, std::string("lt\0\0\0\0\0\0", 8));
    EXPECT_TRUE(Picture::load(saved).isEmpty());
}

TEST(Picture, DamagedStreamsAreInvalidPictures) {
    const std::string bmp = Picture(sample()).save();
    std::string wrongTag = bmp;
    wrongTag[0] = 'x';
    std::string longCount = bmp;
    longCount[7] = 0x7F;
    std::string notImage = bmp;
    notImage.replace(8, 2, "ZZ");
    for (const std::string& bytes : {std::string("lt\0\0", 4), wrongTag, longCount, notImage})
        EXPECT_EQ(testsupport::errorNumberOf([&] { Picture::load(bytes); }), 481);
    EXPECT_EQ(testsupport::errorNumberOf([] { Picture::fromFileBytes(""); }), 481);
}

TEST(Picture, HimetricSizeFollowsTwipsPerPixel) {
    platform::gui::setTwipsPerPixel(15);
    const Picture picture(QImage(100, 1, QImage::Format_RGB32));
    EXPECT_EQ(picture.widthHimetric(), 2646); // 100 px at 96 dpi = 26.458 mm
    EXPECT_EQ(picture.heightHimetric(), 26);
    platform::gui::setTwipsPerPixel(0);
}

// A drawn picture's BMP, made a band of rows at a time so that a job can
// stop part-way, is the file Qt writes, for every kind of picture; a stop
// gives nothing, a picture loaded from a file gives that file.
TEST(Picture, ABitmapMadeInBandsIsQtsFileAndStopsWhenAsked) {
    QImage translucent(70, 130, QImage::Format_ARGB32);
    for (int y = 0; y < translucent.height(); ++y)
        for (int x = 0; x < translucent.width(); ++x)
            translucent.setPixel(x, y, qRgba(x * 3, y, (x * y) % 256, (x + y) % 256));
    const QImage images[] = {sample(), translucent, translucent.convertToFormat(QImage::Format_RGB32),
                             translucent.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                             translucent.convertToFormat(QImage::Format_Indexed8)};
    for (const QImage& image : images) {
        const Picture picture(image);
        EXPECT_EQ(picture.fileBytes([] { return false; }), picture.fileBytes()) << image.format();
    }

    const Picture tall(QImage(4, 1000, QImage::Format_RGB32));
    int asked = 0;
    EXPECT_EQ(tall.fileBytes([&] { return ++asked > 3; }), std::nullopt);
    EXPECT_EQ(asked, 4) << "it stopped at the third band";

    const std::string png = encode(sample(), "png");
    EXPECT_EQ(Picture::fromFileBytes(png).fileBytes([] { return false; }), png);
}
