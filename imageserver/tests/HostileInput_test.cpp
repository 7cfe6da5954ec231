// Hostile image bytes and file names: each is decoded within the resource
// limits or refused with a clear result, and none takes the process down,
// runs a program or reads outside the plain file it names.
#include "imageserver/tests/LumexaFixture.h"

#include "testsupport/TempDir.h"

#include <gtest/gtest.h>
#include <random>
#include <zlib.h>

using namespace lumexatest;

namespace {

std::string_view sv(const std::string& text) { return text; }

void putBig32(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((value >> shift) & 0xFF);
}

void putLittle(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::string pngChunk(const std::string& type, const std::string& data) {
    std::string chunk;
    putBig32(chunk, static_cast<uint32_t>(data.size()));
    chunk += type + data;
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(chunk.data() + 4), static_cast<uInt>(chunk.size() - 4));
    putBig32(chunk, static_cast<uint32_t>(crc));
    return chunk;
}

// A PNG that declares width x height RGB pixels; its compressed data holds
// only a few zero rows (the decoder must allocate before it finds out).
std::string pixelFloodPng(uint32_t width, uint32_t height) {
    std::string header;
    putBig32(header, width);
    putBig32(header, height);
    header += std::string("\x08\x02\x00\x00\x00", 5);
    std::string rows(static_cast<size_t>(width) * 3 * 4 + 4, '\0');
    uLongf size = compressBound(static_cast<uLong>(rows.size()));
    std::string compressed(size, '\0');
    compress(reinterpret_cast<Bytef*>(compressed.data()), &size, reinterpret_cast<const Bytef*>(rows.data()),
             static_cast<uLong>(rows.size()));
    compressed.resize(size);
    return std::string("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + pngChunk("IDAT", compressed) +
           pngChunk("IEND", "");
}

// A little-endian TIFF with one strip that claims width x height grey pixels.
std::string hugeTiff(uint32_t width, uint32_t height) {
    const std::pair<uint16_t, uint32_t> tags[] = {{256, width}, {257, height}, {258, 8},      {259, 1},        {262, 1},
                                                  {273, 8},     {277, 1},      {278, height}, {279, 100000000}};
    std::string tiff("II*\0", 4);
    putLittle(tiff, 8 + 16, 4);
    tiff += std::string(16, '\0');
    putLittle(tiff, std::size(tags), 2);
    for (const auto& [tag, value] : tags) {
        putLittle(tiff, tag, 2);
        putLittle(tiff, tag == 258 || tag == 259 || tag == 262 || tag == 277 ? 3 : 4, 2);
        putLittle(tiff, 1, 4);
        putLittle(tiff, value, 4);
    }
    putLittle(tiff, 0, 4);
    return tiff;
}

std::string hugeBmp() {
    std::string bmp("BM", 2);
    putLittle(bmp, 54 + 16, 4);
    putLittle(bmp, 0, 4);
    putLittle(bmp, 54, 4);
    putLittle(bmp, 40, 4);
    putLittle(bmp, 100000, 4); // width
    putLittle(bmp, 100000, 4); // height
    putLittle(bmp, 1, 2);
    putLittle(bmp, 24, 2);
    bmp += std::string(24 + 16, '\0');
    return bmp;
}

std::string randomBytes(size_t size, unsigned seed) {
    std::mt19937 generator(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(generator() & 0xFF);
    return bytes;
}

struct HostileBytes {
    const char* name;
    std::string data;
    int32_t length;
    bool mustBeRefused;
};

std::vector<HostileBytes> hostileBytes(const std::string& marker) {
    const std::string valid = encode(varied(40, 30), "PNG");
    std::vector<HostileBytes> cases = {
        {"pixel flood PNG 15000x15000", pixelFloodPng(15000, 15000), 0, true},
        {"pixel flood PNG 11000x11000 (under the area, over the memory)", pixelFloodPng(11000, 11000), 0, true},
        {"PNG wider than 16000", pixelFloodPng(16001, 1), 0, true},
        {"TIFF declaring 16000x16000", hugeTiff(16000, 16000), 0, true},
        {"TIFF declaring 1000000x1000000", hugeTiff(1000000, 1000000), 0, true},
        {"BMP declaring 100000x100000", hugeBmp(), 0, true},
        {"MIFF declaring 100000x100000",
         "id=ImageMagick\ncolumns=100000 rows=100000 class=DirectClass\n\f\n:\x1a" + std::string(64, '\0'), 0, true},
        {"garbage", randomBytes(65536, 7), 0, true},
        {"PNG signature and garbage", std::string("\x89PNG\r\n\x1a\n", 8) + randomBytes(4096, 8), 0, true},
        {"half a PNG", valid.substr(0, valid.size() / 2), 0, false},
        {"zero length", valid, -1, true},
        {"length beyond the data", valid, -2, true},
        {"negative length", valid, -3, true},
        {"PostScript (would start an interpreter)", "%!PS-Adobe-3.0\n%%BoundingBox: 0 0 10 10\nshowpage\n", 0, true},
        {"pixel enumeration text", "# ImageMagick pixel enumeration: 100000,100000,255,srgb\n0,0: (0,0,0)\n", 0, true},
        {"SVG naming a command and the text coder",
         "<?xml version=\"1.0\"?><svg width=\"10\" height=\"10\" xmlns=\"http://www.w3.org/2000/svg\" "
         "xmlns:xlink=\"http://www.w3.org/1999/xlink\"><image width=\"5\" height=\"5\" xlink:href=\"|touch " +
             marker + "\"/><image width=\"5\" height=\"5\" xlink:href=\"text:/etc/hostname\"/></svg>",
         0, false},
    };
    for (auto& c : cases) {
        if (c.length == 0)
            c.length = length(c.data);
        else if (c.length == -1)
            c.length = 0;
        else if (c.length == -2)
            c.length = length(c.data) + 1;
        else
            c.length = -5;
    }
    return cases;
}

} // namespace

TEST(LumexaHostileInput, HostileBytesAreDecodedWithinTheLimitsOrRefused) {
    testsupport::TempDir dir;
    const std::string marker = dir.file("command-ran");
    for (const auto& c : hostileBytes(marker)) {
        ASSERT_LE(c.data.size(), 1u << 20) << c.name;
        std::string info = call("imh10", {c.length, sv(c.data)});
        std::string converted = call("imh07", {100, c.length, std::string_view("PNG"), sv(c.data)});
        if (c.mustBeRefused) {
            EXPECT_TRUE(info.empty() || isErrorResult(info)) << c.name << ": " << info;
            EXPECT_TRUE(isErrorResult(converted)) << c.name;
        } else if (!isErrorResult(converted)) {
            EXPECT_GT(decode(converted).columns(), 0u) << c.name;
        }
    }
    EXPECT_FALSE(std::filesystem::exists(marker));
    // Still serving afterwards.
    const std::string image = png(3, 3);
    EXPECT_EQ(infoValue(call("imh10", {length(image), sv(image)}), "width"), "3");
}

TEST(LumexaHostileInput, SvgIsDrawnWithoutAnyOutsideProgram) {
    const std::string svg =
        "<?xml version=\"1.0\"?><svg width=\"12\" height=\"8\" xmlns=\"http://www.w3.org/2000/svg\">"
        "<rect width=\"12\" height=\"8\" fill=\"red\"/></svg>";
    std::string converted = call("imh07", {100, length(svg), std::string_view("PNG"), sv(svg)});
    ASSERT_FALSE(isErrorResult(converted)) << converted;
    EXPECT_EQ(decode(converted).columns(), 12u);
    EXPECT_EQ(pixelAt(converted, 6, 4), (Rgb8{255, 0, 0}));
}

TEST(LumexaHostileInput, FileNamesWithImageMagickSyntaxAreRefused) {
    testsupport::TempDir dir;
    const std::string picture = dir.file("p.png");
    testsupport::writeFile(picture, png(4, 4));
    const std::string marker = dir.file("command-ran");
    const std::string image = png(2, 2);
    const std::string paths[] = {
        "text:/etc/hostname",
        "stegano:" + picture,
        "png:" + dir.file("out.png"),
        "ephemeral:" + picture,
        "msl:" + dir.file("x.msl"),
        "@" + dir.file("list.txt"),
        "|touch " + marker,
        picture + "[0]",
        picture + "[2x2]",
        "-",
        "",
        dir.file("a:b.png"),
        "fd:1",
        dir.file(std::string(4096, 'x') + ".png"),
    };
    for (const auto& path : paths) {
        std::vector<std::string> results = {
            call("imh01", {sv(path), std::string_view("")}),
            call("imh02", {length(image), sv(path), sv(image), 100}),
            call("imh17", {length(image), sv(path), sv(image), 100, 7}),
            call("imh12", {0, sv(path)}),
            call("imh12", {1, sv(path)}),
            call("imh14", {sv(path), sv(dir.file("report.txt"))}),
        };
        for (const auto& result : results)
            EXPECT_EQ(result.rfind("|_error_|Not a plain file name", 0), 0u) << "\"" << path << "\": " << result;
    }
    EXPECT_FALSE(std::filesystem::exists(marker));
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.png")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("report.txt")));
    EXPECT_TRUE(std::filesystem::exists(picture)); // ephemeral: would have deleted it
    // Plain names with brackets or percent signs inside still work.
    const std::string odd = dir.file("odd [1] 100%.png");
    EXPECT_EQ(call("imh02", {length(image), sv(odd), sv(image), 100}), "");
    EXPECT_EQ(infoValue(call("imh12", {1, sv(odd)}), "width"), "2");
}
