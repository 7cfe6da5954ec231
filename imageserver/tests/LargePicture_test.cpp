// Pictures of a camera's size pass through the methods that hold more than
// one copy of them at a time, their pixels spilling from memory to the
// server's temporary folder.
#include "imageserver/tests/LumexaFixture.h"

#include <gtest/gtest.h>
#include <zlib.h>

using namespace lumexatest;

namespace {

// A palette PNG of 100x100 blocks of 200 colours (made by hand: ImageMagick
// takes seconds to write one this size).
std::string paletteBlocksPng(uint32_t width, uint32_t height) {
    std::string header;
    putBig32(header, width);
    putBig32(header, height);
    header += std::string("\x08\x03\x00\x00\x00", 5);
    std::string palette;
    for (int i = 0; i < 200; ++i)
        palette += {static_cast<char>(i * 37 % 256), static_cast<char>(i * 91 % 256), static_cast<char>(i * 53 % 256)};
    std::string rows;
    for (uint32_t y = 0; y < height; ++y) {
        rows += '\0';
        for (uint32_t x = 0; x < width; ++x)
            rows += static_cast<char>((x / 100 + y / 100 * 40) % 200);
    }
    uLongf size = compressBound(static_cast<uLong>(rows.size()));
    std::string compressed(size, '\0');
    compress(reinterpret_cast<Bytef*>(compressed.data()), &size, reinterpret_cast<const Bytef*>(rows.data()),
             static_cast<uLong>(rows.size()));
    compressed.resize(size);
    return std::string("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + pngChunk("PLTE", palette) +
           pngChunk("IDAT", compressed) + pngChunk("IEND", "");
}

} // namespace

TEST(LumexaLargePicture, CameraPhotoIsConvertedResizedAndTurned) {
    const std::string photo = encode(solid(6000, 4000, "#E0C0A0"), "JPEG"); // 24 megapixels
    const std::string bmp = call("imh07", {90, length(photo), std::string_view("BMP"), sv(photo)});
    ASSERT_FALSE(isErrorResult(bmp)) << bmp.substr(0, 200);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    EXPECT_EQ(sizeOf(bmp), std::make_pair(size_t{6000}, size_t{4000}));

    const std::string half = call("imh08", {2000, length(photo), sv(photo), 1, 3000});
    ASSERT_FALSE(isErrorResult(half)) << half.substr(0, 200);
    EXPECT_EQ(sizeOf(half), std::make_pair(size_t{3000}, size_t{2000}));

    for (const char* operation : {"flip", "rotate"}) {
        const std::string turned = call("imh15", {length(photo), sv(photo), std::string_view(operation), 90, 0});
        ASSERT_FALSE(isErrorResult(turned)) << operation << ": " << turned.substr(0, 200);
        EXPECT_EQ(sizeOf(turned).first, operation[0] == 'f' ? 6000u : 4000u) << operation;
    }
}

TEST(LumexaLargePicture, PalettePngIsRewrittenInItsFormat) {
    const std::string png = paletteBlocksPng(4000, 4000);
    for (const std::string& result : {call("imh07", {100, length(png), std::string_view(""), sv(png)}),
                                      call("imh08", {4000, length(png), sv(png), 3, 4000})}) {
        ASSERT_FALSE(isErrorResult(result)) << result.substr(0, 200);
        EXPECT_EQ(rgbSamples(result), rgbSamples(png));
    }
}

TEST(LumexaLargePicture, SixteenBitPngKeepsItsFormatAndDepth) {
    // 4000x4000, red the column and green the row, 16 bits each.
    constexpr size_t side = 4000;
    std::vector<uint16_t> rgb(side * side * 3);
    for (size_t y = 0; y < side; ++y)
        for (size_t x = 0; x < side; ++x) {
            rgb[(y * side + x) * 3] = static_cast<uint16_t>(x * 16 + 1);
            rgb[(y * side + x) * 3 + 1] = static_cast<uint16_t>(y * 16 + 1);
        }
    const std::string png = encode(fromSamples(side, side, rgb), "PNG");

    const std::string same = call("imh07", {100, length(png), std::string_view(""), sv(png)});
    ASSERT_FALSE(isErrorResult(same)) << same.substr(0, 200);
    Magick::Image decoded = decode(same);
    EXPECT_EQ(decoded.magick(), "PNG");
    EXPECT_EQ(decoded.depth(), 16u);
    EXPECT_EQ(decoded.columns(), side);

    const std::string smaller = call("imh08", {1000, length(png), sv(png), 10, 1000});
    ASSERT_FALSE(isErrorResult(smaller)) << smaller.substr(0, 200);
    EXPECT_EQ(sizeOf(smaller), std::make_pair(size_t{1000}, size_t{1000}));

    // 16 million colours: counted in two shares of the values.
    EXPECT_EQ(infoValue(call("imh10", {length(png), sv(png)}), "colors"), std::to_string(side * side));
}

// A large picture a method has done with is encoded through a temporary
// file (so that it and its encoding are not held in memory together): the
// bytes are those of the encoding in memory, in every format that takes
// that way, from the server's own encoders and from ImageMagick's writers.
TEST(LumexaLargePicture, PicturesEncodedThroughAFileGiveTheBytesOfTheirEncodingInMemory) {
    // 2400x1800: 33 MB of pixels, over the size that takes a file.
    constexpr size_t width = 2400, height = 1800;
    std::vector<uint16_t> photo(width * height * 3), design(width * height * 3);
    for (size_t y = 0; y < height; ++y)
        for (size_t x = 0; x < width; ++x)
            for (size_t channel = 0; channel < 3; ++channel) {
                const size_t at = (y * width + x) * 3 + channel;
                photo[at] = static_cast<uint16_t>((x * (channel + 3) + y * 7) % 256 * 257);
                design[at] = static_cast<uint16_t>((x / 100 + y / 100 * (channel + 5)) % 12 * 20 * 257);
            }
    Magick::Image photoPicture = fromSamples(width, height, photo), designPicture = fromSamples(width, height, design);
    photoPicture.depth(8);
    designPicture.depth(8);
    struct Case {
        const std::string& source;
        const char* format;
    };
    const std::string photoPng = encode(photoPicture, "PNG"), designPng = encode(designPicture, "PNG");
    const Case cases[] = {{photoPng, "PNG"},  {designPng, "PNG"}, {photoPng, "BMP"},
                          {photoPng, "JPEG"}, {photoPng, "TIFF"}, {designPng, "GIF"},
                          {photoPng, "PPM"},  {photoPng, "TGA"},  {photoPng, "PCX"}};
    for (const auto& c : cases) {
        const std::string result = call("imh07", {90, length(c.source), std::string_view(c.format), sv(c.source)});
        ASSERT_FALSE(isErrorResult(result)) << c.format << ": " << result.substr(0, 200);
        EXPECT_TRUE(comparableEncoding(result) == comparableEncoding(convertedLikeTheServer(c.source, 90, c.format)))
            << "to " << c.format;
    }
    // Every row is written.
    EXPECT_TRUE(rgbSamples(call("imh07", {100, length(photoPng), std::string_view("BMP"), sv(photoPng)})) == photo);
}
