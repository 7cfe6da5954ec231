// BMP as the server writes it: ImageMagick's writer's own bytes, for true
// colour with and without opacity, every header and row padding.
#include "imageserver/tests/LumexaFixture.h"

#include <gtest/gtest.h>

using namespace lumexatest;

namespace {

// What ImageMagick's own writer makes of the bytes, read and written again
// in their own format, after `change` (the server's steps before it
// encodes).
std::string libraryBmp(const std::string& bmp, void (*change)(Magick::Image&) = nullptr) {
    Magick::Image image = readLikeTheServer(bmp);
    if (change)
        change(image);
    image.quality(100);
    return writeLikeTheServer(image);
}

Magick::Image partlyTransparent(Magick::Image image) {
    image.matte(true);
    image.modifyImage();
    for (size_t y = 0; y < image.rows(); ++y)
        for (size_t x = y % 3; x < image.columns(); x += 3) {
            Magick::Color colour = image.pixelColor(x, y);
            colour.alphaQuantum(x % 2 ? 65535 : 20000);
            image.pixelColor(x, y, colour);
        }
    return image;
}

} // namespace

TEST(LumexaBmp, ImageMagicksOwnBytes) {
    Magick::Image greys = varied(9, 4);
    greys.type(MagickCore::GrayscaleType);
    Magick::Image dense = varied(7, 5);
    dense.density(Magick::Geometry(300, 300));
    dense.resolutionUnits(MagickCore::PixelsPerInchResolution);
    Magick::Image plain = varied(6, 3);
    plain.image()->gamma = 0;
    plain.renderingIntent(MagickCore::UndefinedIntent);
    struct Case {
        const char* name;
        Magick::Image picture;
        const char* format;
    };
    const Case cases[] = {
        // Widths that leave 0 to 3 bytes of padding at the end of a row.
        {"photo 4 wide", varied(4, 3), "BMP"},
        {"photo 5 wide", varied(5, 3), "BMP"},
        {"photo 6 wide", varied(6, 2), "BMP"},
        {"photo 7 wide", varied(7, 4), "BMP"},
        {"one pixel", varied(1, 1), "BMP"},
        {"a header without colour information", plain, "BMP"},
        {"version 3 header", varied(5, 4), "BMP3"},
        {"partly transparent", partlyTransparent(varied(5, 4)), "BMP"},
        {"greys", greys, "BMP"},
        {"300 dots an inch", dense, "BMP"},
        {"a palette", solid(5, 3, "#336699"), "BMP"},
    };
    for (const auto& c : cases) {
        const std::string bmp = encode(c.picture, c.format);
        const std::string written = call("imh07", {100, length(bmp), std::string_view(""), sv(bmp)});
        EXPECT_EQ(written, libraryBmp(bmp)) << c.name;
        // An effect leaves the picture in true colour, as the writer sees.
        const std::string flipped = call("imh15", {length(bmp), sv(bmp), std::string_view("flip"), 0, 0});
        EXPECT_EQ(flipped, libraryBmp(bmp,
                                      [](Magick::Image& image) {
                                          image.classType(MagickCore::DirectClass);
                                          image.type(MagickCore::TrueColorType);
                                          image.flip();
                                      }))
            << c.name << " flipped";
    }
}

// A BMP the server wrote is converted to BMP again on its way (a document's
// parents are): it comes back as it was. Bytes that differ anywhere from
// what the server would write are read and written anew, as ImageMagick's
// own reader and writer make them.
TEST(LumexaBmp, ItsOwnBmpComesBackAsItWas) {
    const auto convert = [](const std::string& bmp, const char* format, int32_t quality) {
        return call("imh07", {quality, length(bmp), std::string_view(format), sv(bmp)});
    };
    Magick::Image dense = varied(6, 4);
    dense.density(Magick::Geometry(300, 300));
    dense.resolutionUnits(MagickCore::PixelsPerInchResolution);
    for (const Magick::Image& picture : {varied(7, 5), varied(4, 3), varied(1, 1), dense}) {
        const std::string own = convert(encode(picture, "BMP"), "", 100);
        EXPECT_EQ(convert(own, "", 100), own);
        EXPECT_EQ(convert(own, "BMP", 75), own);
        EXPECT_EQ(own, libraryBmp(own));
    }

    // 7 pixels a row: 21 bytes and 3 of padding.
    const std::string own = convert(encode(varied(7, 5), "BMP"), "", 100);
    const size_t pixelsAt = static_cast<unsigned char>(own[10]);
    const auto altered = [&](size_t at, uint32_t value, size_t bytes = 4) {
        std::string changed = own;
        for (size_t i = 0; i < bytes; ++i)
            changed[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
        return changed;
    };
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"padding that is not zero", altered(pixelsAt + 21, 1, 1)},
        {"no pixel data size", altered(34, 0)},
        {"rows from the top", altered(22, static_cast<uint32_t>(-5))},
        {"another density", altered(38, 1234)},
        {"a version 3 header", encode(varied(7, 5), "BMP3")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(convert(c.bytes, "", 100), libraryBmp(c.bytes)) << c.name;
}
