#include "platform/gui/Picture.h"

#include "platform/RunTimeError.h"
#include "platform/gui/Screen.h"
#include "testsupport/RunTimeErrors.h"

#include <QBuffer>
#include <QImageWriter>
#include <cstdlib>
#include <memory>
#include <optional>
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

// A picture of every colour a little: its files compress little, so a
// reader takes them in over many reads.
QImage grainy(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    uint32_t grain = 2463534242u;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            grain ^= grain << 13;
            grain ^= grain >> 17;
            grain ^= grain << 5;
            image.setPixel(x, y, grain | 0xFF000000u);
        }
    return image;
}

} // namespace

namespace {

void appendLittleEndian(std::string& bytes, uint32_t value, int count) {
    for (int i = 0; i < count; ++i)
        bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A BMP file of 24-bit pixels without compression, with a picture header of
// `infoHeader` bytes (the rest of a longer header zero), its rows from the
// bottom up unless the height is negative.
std::string trueColourBmp(int width, int height, uint32_t infoHeader, uint32_t dotsPerMeter) {
    const size_t rowBytes = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
    const size_t pixelBytes = rowBytes * static_cast<size_t>(std::abs(height));
    std::string bytes = "BM";
    appendLittleEndian(bytes, static_cast<uint32_t>(14 + infoHeader + pixelBytes), 4);
    appendLittleEndian(bytes, 0, 4);
    appendLittleEndian(bytes, 14 + infoHeader, 4);
    appendLittleEndian(bytes, infoHeader, 4);
    appendLittleEndian(bytes, static_cast<uint32_t>(width), 4);
    appendLittleEndian(bytes, static_cast<uint32_t>(height), 4);
    appendLittleEndian(bytes, 1, 2);
    appendLittleEndian(bytes, 24, 2);
    appendLittleEndian(bytes, 0, 4); // no compression
    appendLittleEndian(bytes, static_cast<uint32_t>(pixelBytes), 4);
    appendLittleEndian(bytes, dotsPerMeter, 4);
    appendLittleEndian(bytes, dotsPerMeter + 7, 4);
    bytes.resize(14 + infoHeader, '\0');
    for (size_t i = 0; i < pixelBytes; ++i)
        bytes.push_back(static_cast<char>((i * 7 + i / rowBytes * 13) % 251));
    return bytes;
}

} // namespace

// A photo's BMP, as the image server writes it, is read a band of rows at a
// time so that a job can stop part-way, or whole; the picture is the one
// Qt's reader makes of the file, for each header, row order and padding, and
// for other files, which Qt reads.
TEST(Picture, ABitmapReadInBandsIsQtsPictureAndStopsWhenAsked) {
    const std::string files[] = {
        trueColourBmp(5, 3, 40, 2835),
        trueColourBmp(6, -4, 40, 0),
        trueColourBmp(7, 2, 108, 3780),
        trueColourBmp(1, 9, 124, 100),
        encode(sample(), "png"),
        encode(grainy(40, 30), "jpg"),
        encode(grainy(40, 30), "gif"),
        encode(sample().convertToFormat(QImage::Format_ARGB32), "bmp"),
        "BM not a picture",
    };
    for (const std::string& file : files) {
        SCOPED_TRACE(file.size());
        const QImage qts = QImage::fromData(reinterpret_cast<const uchar*>(file.data()), static_cast<int>(file.size()));
        if (qts.isNull()) {
            EXPECT_EQ(testsupport::errorNumberOf([&] { Picture::pixelsOf(file, [] { return false; }); }), 481);
            continue;
        }
        const std::optional<Picture> picture = Picture::pixelsOf(file, [] { return false; });
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->image(), qts);
        EXPECT_EQ(picture->image().format(), qts.format());
        EXPECT_EQ(picture->image().dotsPerMeterX(), qts.dotsPerMeterX());
        EXPECT_EQ(picture->image().dotsPerMeterY(), qts.dotsPerMeterY());
        // Read whole (a file's bytes taken as a picture), the same picture.
        const QImage whole = Picture::fromFileBytes(file).image();
        EXPECT_EQ(whole, qts);
        EXPECT_EQ(whole.format(), qts.format());
        EXPECT_EQ(whole.dotsPerMeterX(), qts.dotsPerMeterX());
        EXPECT_EQ(whole.dotsPerMeterY(), qts.dotsPerMeterY());
    }

    for (const uint32_t infoHeader : {40u, 108u, 124u})
        for (const int height : {1000, -1000}) {
            SCOPED_TRACE(infoHeader * height);
            const std::string tall = trueColourBmp(4, height, infoHeader, 2835);
            int asked = 0;
            EXPECT_EQ(Picture::pixelsOf(tall, [&] { return ++asked > 3; }), std::nullopt);
            EXPECT_EQ(asked, 4) << "it stopped at the third band";
        }
    const std::string png = encode(sample(), "png");
    EXPECT_EQ(Picture::pixelsOf(png, [] { return true; }), std::nullopt);
}

// Other files are read by Qt's readers, which ask for more of the file as
// they decode it; each time, the stop is asked, and a stop there makes the
// reader give up at once, early, half-way or late in the file.
TEST(Picture, AFileQtReadsStopsWhereItIsAskedToAndKeepsItsBytes) {
    const QImage photo = grainy(300, 200);
    for (const char* format : {"png", "jpg"}) {
        SCOPED_TRACE(format);
        const std::string file = encode(photo, format);
        int asks = 0;
        const std::optional<Picture> whole = Picture::fromFileBytes(file, [&] { return ++asks < 0; });
        ASSERT_TRUE(whole);
        EXPECT_EQ(whole->image(), Picture::fromFileBytes(std::string_view(file)).image());
        EXPECT_EQ(whole->fileBytes(), file) << "its file is kept";
        ASSERT_GT(asks, 10) << "read in many pieces";

        for (const int stopAt : {2, asks / 2, asks - 1}) {
            int asked = 0;
            EXPECT_EQ(Picture::fromFileBytes(file, [&] { return ++asked >= stopAt; }), std::nullopt) << stopAt;
            EXPECT_EQ(asked, stopAt + 1) << "nothing read after the stop but the last ask";
        }
    }
    EXPECT_EQ(testsupport::errorNumberOf([] { Picture::fromFileBytes("no picture", [] { return false; }); }), 481);
}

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

TEST(Picture, BytesKeptWhereTheyAreAreHandedOutAsLongAsACopyHoldsThem) {
    auto png = std::make_shared<const std::string>(encode(sample(), "png"));
    const std::weak_ptr<const std::string> held = png;
    std::optional<Picture> copy;
    {
        const Picture picture = Picture::fromFileBytes(png, *png);
        EXPECT_EQ(picture.image().convertToFormat(QImage::Format_RGB32), sample());
        copy = picture;
    }
    const std::string expected = *png;
    png.reset();
    ASSERT_FALSE(held.expired());
    EXPECT_EQ(copy->fileBytes(), expected);
    EXPECT_EQ(copy->fileBytes([] { return false; }), expected);
    copy->mutableImage();
    EXPECT_TRUE(held.expired()) << "a changed picture lets its file go";
    EXPECT_EQ(copy->fileBytes().substr(0, 2), "BM");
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
    const QImage images[] = {sample(),
                             translucent,
                             translucent.convertToFormat(QImage::Format_RGB32),
                             translucent.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                             translucent.convertToFormat(QImage::Format_RGB888),
                             translucent.convertToFormat(QImage::Format_RGB16),
                             translucent.convertToFormat(QImage::Format_RGBA64),
                             translucent.convertToFormat(QImage::Format_Grayscale16),
                             translucent.convertToFormat(QImage::Format_Indexed8),
                             translucent.convertToFormat(QImage::Format_Grayscale8)};
    for (const QImage& image : images) {
        const Picture picture(image);
        EXPECT_EQ(picture.fileBytes([] { return false; }), picture.fileBytes()) << image.format();
    }

    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_RGB888}) {
        const Picture tall(QImage(4, 1000, format));
        int asked = 0;
        EXPECT_EQ(tall.fileBytes([&] { return ++asked > 3; }), std::nullopt);
        EXPECT_EQ(asked, 4) << "it stopped at the third band";
    }

    const std::string png = encode(sample(), "png");
    EXPECT_EQ(Picture::fromFileBytes(png).fileBytes([] { return false; }), png);
    // A photo's file (of more than one piece) is copied a piece at a time.
    const std::string photo = encode(QImage(1500, 1000, QImage::Format_RGB32), "bmp");
    int asked = 0;
    EXPECT_EQ(Picture::fromFileBytes(photo).fileBytes([&] { return ++asked > 2; }), std::nullopt);
    EXPECT_EQ(asked, 3) << "it stopped before the second piece";
}
