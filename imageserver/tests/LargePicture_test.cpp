// Pictures of a camera's size pass through the methods that hold more than
// one copy of them at a time, their pixels spilling from memory to the
// server's temporary folder.
#include "imageserver/tests/LumexaFixture.h"

#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <vector>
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

namespace {

// 2400x1800 with 8-bit samples: 33 MB of pixels, over the size that a
// method that has done with its picture encodes through a temporary file.
// A photo's grain, and a design's blocks of a few colours.
struct LargePictures {
    static constexpr size_t width = 2400, height = 1800;
    std::vector<uint16_t> photo, design;
    std::string photoPng, designPng;
};

const LargePictures& largePictures() {
    static const LargePictures pictures = [] {
        LargePictures made;
        constexpr size_t width = LargePictures::width, height = LargePictures::height;
        made.photo.resize(width * height * 3);
        made.design.resize(width * height * 3);
        for (size_t y = 0; y < height; ++y)
            for (size_t x = 0; x < width; ++x)
                for (size_t channel = 0; channel < 3; ++channel) {
                    const size_t at = (y * width + x) * 3 + channel;
                    made.photo[at] = static_cast<uint16_t>((x * (channel + 3) + y * 7) % 256 * 257);
                    made.design[at] = static_cast<uint16_t>((x / 100 + y / 100 * (channel + 5)) % 12 * 20 * 257);
                }
        Magick::Image photo = fromSamples(width, height, made.photo), design = fromSamples(width, height, made.design);
        photo.depth(8);
        design.depth(8);
        made.photoPng = encode(photo, "PNG");
        made.designPng = encode(design, "PNG");
        return made;
    }();
    return pictures;
}

// The formats whose encoding of a large picture ImageMagick's own writers
// put into the temporary file (PNG and BMP have the server's encoders).
constexpr const char* kImageMagickFileFormats[] = {"JPEG", "TIFF", "GIF", "PPM", "PGM", "PBM", "TGA", "PCX"};

std::string converted(const std::string& source, const char* format) {
    return call("imh07", {90, length(source), std::string_view(format), sv(source)});
}

// The write calls this process has made so far, all its threads together;
// none where the system does not count them.
std::optional<uint64_t> writeCalls() {
    std::ifstream counters("/proc/self/io");
    std::string key;
    uint64_t value = 0;
    while (counters >> key >> value)
        if (key == "syscw:")
            return value;
    return std::nullopt;
}

} // namespace

// A large picture a method has done with is encoded through a temporary
// file (so that it and its encoding are not held in memory together): the
// bytes are those of the encoding in memory, in every format that takes
// that way, from the server's own encoders and from ImageMagick's writers.
TEST(LumexaLargePicture, PicturesEncodedThroughAFileGiveTheBytesOfTheirEncodingInMemory) {
    const LargePictures& pictures = largePictures();
    struct Case {
        const std::string& source;
        const char* format;
    };
    std::vector<Case> cases = {{pictures.photoPng, "PNG"}, {pictures.designPng, "PNG"}, {pictures.photoPng, "BMP"}};
    for (const char* format : kImageMagickFileFormats)
        cases.push_back({std::string_view(format) == "GIF" ? pictures.designPng : pictures.photoPng, format});
    for (const auto& c : cases) {
        const std::string result = converted(c.source, c.format);
        ASSERT_FALSE(isErrorResult(result)) << c.format << ": " << result.substr(0, 200);
        EXPECT_TRUE(comparableEncoding(result) == comparableEncoding(convertedLikeTheServer(c.source, 90, c.format)))
            << "to " << c.format;
    }
    // Every row is written.
    EXPECT_TRUE(rgbSamples(call("imh07", {100, length(pictures.photoPng), std::string_view("BMP"),
                                          sv(pictures.photoPng)})) == pictures.photo);
}

// Each write call into a file costs a system call and an update of the
// file's times: ImageMagick's writers, which write a few kilobytes at a
// time, reach the temporary file in large writes.
TEST(LumexaLargePicture, ImageMagickWritersFillTheTemporaryFileInLargeWrites) {
    // (Without compression: TIFF takes PNG's, and then writes little.)
    const std::string photo = encode(decode(largePictures().photoPng), "PPM");
    if (!writeCalls())
        GTEST_SKIP() << "the system does not count this process's write calls";
    for (const char* format : kImageMagickFileFormats) {
        const uint64_t before = *writeCalls();
        const std::string result = converted(photo, format);
        const uint64_t writes = *writeCalls() - before;
        ASSERT_FALSE(isErrorResult(result)) << format << ": " << result.substr(0, 200);
        // (A conversion may encode twice; TIFF's writer seeks between its
        // parts, and each seek puts down what was gathered.)
        EXPECT_LE(writes, result.size() / 65536 + 16) << "to " << format << ", " << result.size() << " bytes";
    }
}

// A temporary file that the disk will not take is not the conversion's
// failure: the picture is encoded in memory instead, its bytes whole, and
// nothing is left in the server's folder.
TEST(LumexaLargePicture, TemporaryFileOnAFullDiskLeavesTheConversionWhole) {
    const std::string& photo = largePictures().photoPng;
    for (const char* format : kImageMagickFileFormats) {
        const std::string expected = converted(photo, format);
        ASSERT_FALSE(isErrorResult(expected)) << format << ": " << expected.substr(0, 200);
        std::string result;
        {
            FullDisk full;
            result = converted(photo, format);
        }
        EXPECT_FALSE(isErrorResult(result)) << format << ": " << result.substr(0, 200);
        EXPECT_TRUE(comparableEncoding(result) == comparableEncoding(expected))
            << "to " << format << ": " << result.size() << " bytes, not " << expected.size();
        EXPECT_EQ(serverTemporaryFiles(), std::vector<std::filesystem::path>{}) << "to " << format;
    }
}
