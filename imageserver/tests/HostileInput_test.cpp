// Hostile image bytes and file names: each is decoded within the resource
// limits or refused with a clear result, and none takes the process down,
// runs a program or reads outside the plain file it names.
#include "imageserver/tests/LumexaFixture.h"

#include "testsupport/SpecialFiles.h"
#include "testsupport/TempDir.h"

#include <gtest/gtest.h>
#include <random>
#include <zlib.h>

using namespace lumexatest;

namespace {

void putLittle(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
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

// A whole PNG of width x height pixels, all zero: a few hundred kilobytes
// that decode into as many pixels as the limits allow.
std::string wholePng(uint32_t width, uint32_t height, int bitDepth, int colourType) {
    const int channels = colourType == 6 ? 4 : colourType == 2 ? 3 : 1;
    std::string header;
    putBig32(header, width);
    putBig32(header, height);
    header += std::string{static_cast<char>(bitDepth), static_cast<char>(colourType), 0, 0, 0};
    const std::string row(1 + static_cast<size_t>(width) * channels * bitDepth / 8, '\0');
    z_stream stream{};
    deflateInit(&stream, 9);
    std::string compressed;
    char buffer[65536];
    for (uint32_t y = 0; y <= height; ++y) {
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(row.data()));
        stream.avail_in = y < height ? static_cast<uInt>(row.size()) : 0;
        do {
            stream.next_out = reinterpret_cast<Bytef*>(buffer);
            stream.avail_out = sizeof buffer;
            deflate(&stream, y < height ? Z_NO_FLUSH : Z_FINISH);
            compressed.append(buffer, sizeof buffer - stream.avail_out);
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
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
        {"pixel flood PNG 11000x11000 (under the width and height)", pixelFloodPng(11000, 11000), 0, true},
        // One pixel more than a picture may have (256 MiB of 8-byte pixels).
        {"PNG declaring 5793x5793", pixelFloodPng(5793, 5793), 0, true},
        {"TIFF declaring 5793x5793", hugeTiff(5793, 5793), 0, true},
        {"whole 16-bit RGBA PNG of 5792x5792, at the limit", wholePng(5792, 5792, 16, 6), 0, false},
        {"whole PNG of 6000x4000, a camera's size", wholePng(6000, 4000, 8, 2), 0, false},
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

// A picture that claims more than the limits is refused saying so, by the
// method that reads it from image data or from a file, whatever its header
// makes the decoder's own first look report: the caller passes this reason
// on to the user.
TEST(LumexaHostileInput, APictureBeyondTheLimitsIsRefusedNamingThem) {
    testsupport::TempDir dir;
    const std::pair<const char*, std::string> pictures[] = {
        {"PNG 16001x1", pixelFloodPng(16001, 1)},
        {"PNG 60000x60000", pixelFloodPng(60000, 60000)},
        {"PNG 6000x6000", pixelFloodPng(6000, 6000)},
        {"TIFF 1000000x1000000", hugeTiff(1000000, 1000000)},
        {"BMP 100000x100000", hugeBmp()},
    };
    for (const auto& [name, bytes] : pictures) {
        SCOPED_TRACE(name);
        const std::string file = dir.file("huge." + std::string(name).substr(0, std::string(name).find(' ')));
        testsupport::writeFile(file, bytes);
        for (const std::string& result : {call("imh07", {100, length(bytes), std::string_view("PNG"), sv(bytes)}),
                                          call("imh10", {length(bytes), sv(bytes)}),
                                          call("imh01", {std::string_view(file), std::string_view("PNG")})}) {
            EXPECT_TRUE(isErrorResult(result));
            EXPECT_NE(result.find("beyond the limits"), std::string::npos) << result;
        }
    }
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

namespace {

// A blue 20x20 drawing with `image` over its top-left quarter.
std::string drawingWith(const std::string& image) {
    return "<?xml version=\"1.0\"?><svg width=\"20\" height=\"20\" xmlns=\"http://www.w3.org/2000/svg\" "
           "xmlns:xlink=\"http://www.w3.org/1999/xlink\"><rect width=\"20\" height=\"20\" fill=\"blue\"/>" +
           image + "</svg>";
}

} // namespace

// An SVG given as image data could copy any picture the user can read into
// a picture the user then shares: it draws no other file. An SVG file the
// user chose still draws the files it names.
TEST(LumexaHostileInput, SvgDataDrawsNoOtherFileButAnSvgFileMay) {
    testsupport::TempDir dir;
    const std::string secret = dir.file("secret.png");
    testsupport::writeFile(secret, png(10, 10, "red"));
    const std::string named[] = {
        "<image width=\"10\" height=\"10\" xlink:href=\"" + secret + "\"/>",
        "<image width='10' height='10' href='" + secret + "'/>",
        "<image width=\"10\" height=\"10\" xlink:href = \"file://" + secret + "\"/>",
        "<image width=\"10\" height=\"10\" xlink:href=\"&#47;" + secret.substr(1) + "\"/>",
        "<image width=\"10\" height=\"10\" xmlns:a=\"http://www.w3.org/1999/xlink\" a:href=\"" + secret + "\"/>",
        "<image width=\"10\" height=\"10\" xlink:href=\" " + secret + "\"/>",
    };
    const Rgb8 red{255, 0, 0};
    for (const auto& image : named) {
        const std::string svg = drawingWith(image);
        const std::string drawn = call("imh07", {100, length(svg), std::string_view("PNG"), sv(svg)});
        EXPECT_TRUE(isErrorResult(drawn) || pixelAt(drawn, 2, 2) != red) << image;
    }

    // Pictures inside the drawing are drawn.
    const std::string inside =
        drawingWith("<image width=\"10\" height=\"10\" xlink:href=\"data:image/png;base64," +
                    base64(png(10, 10, "lime")) + "\"/><rect x=\"10\" width=\"5\" height=\"5\" fill=\"url(#none)\"/>");
    const std::string drawn = call("imh07", {100, length(inside), std::string_view("PNG"), sv(inside)});
    ASSERT_FALSE(isErrorResult(drawn)) << drawn;
    EXPECT_EQ(pixelAt(drawn, 2, 2), (Rgb8{0, 255, 0}));
    EXPECT_EQ(pixelAt(drawn, 15, 15), (Rgb8{0, 0, 255}));

    const std::string file = dir.file("drawing.svg");
    testsupport::writeFile(file, drawingWith(named[0]));
    const std::string fromFile = call("imh01", {sv(file), std::string_view("PNG")});
    ASSERT_FALSE(isErrorResult(fromFile)) << fromFile;
    EXPECT_EQ(pixelAt(fromFile, 2, 2), red);
    EXPECT_EQ(pixelAt(fromFile, 15, 15), (Rgb8{0, 0, 255}));
}

namespace {

// A red square `depth` elements deep (the outermost is the drawing's own),
// with `declarations` in its document type and `inside` in the innermost.
std::string nestedDrawing(size_t depth, const std::string& declarations = "", const std::string& inside = "") {
    std::string svg = "<?xml version=\"1.0\"?>";
    if (!declarations.empty())
        svg += "<!DOCTYPE svg [" + declarations + "]>";
    svg += "<svg width=\"10\" height=\"10\" xmlns=\"http://www.w3.org/2000/svg\">";
    for (size_t level = 1; level < depth; ++level)
        svg += "<g>";
    svg += "<rect width=\"10\" height=\"10\" fill=\"red\"/>" + inside;
    for (size_t level = 1; level < depth; ++level)
        svg += "</g>";
    return svg + "</svg>";
}

std::string repeated(const std::string& text, size_t times) {
    std::string out;
    for (size_t i = 0; i < times; ++i)
        out += text;
    return out;
}

// Entities each standing for ten of the one before, the first for "ha".
std::string laughingEntities(int levels) {
    std::string declarations = "<!ENTITY e0 \"ha\">";
    for (int level = 1; level <= levels; ++level)
        declarations +=
            "<!ENTITY e" + std::to_string(level) + " \"" + repeated("&e" + std::to_string(level - 1) + ";", 10) + "\">";
    return declarations;
}

std::string gzipped(const std::string& bytes) {
    testsupport::TempDir dir;
    const std::string file = dir.file("packed.gz");
    gzFile packed = gzopen(file.c_str(), "wb");
    gzwrite(packed, bytes.data(), static_cast<unsigned>(bytes.size()));
    gzclose(packed);
    return testsupport::readFile(file);
}

} // namespace

// ImageMagick's SVG reader takes the process down on elements nested some
// 600 deep, and holds for minutes on entities that stand for far more text
// than the drawing holds. Every SVG it would read is measured first:
// image data, files, drawings inside drawings and files an SVG file names.
TEST(LumexaHostileInput, SvgBombsAreRefusedBeforeTheyAreParsed) {
    testsupport::TempDir dir;
    struct Bomb {
        const char* name;
        std::string svg;
        const char* reason;
    };
    const char* const tooDeep = "nest its elements at most 256 deep";
    const char* const tooMuchText = "stand for at most 1 MiB of text";
    const std::string twoHundredDeep = repeated("<g>", 200) + repeated("</g>", 200);
    const Bomb bombs[] = {
        {"100,000 nested groups", nestedDrawing(100'000), tooDeep},
        {"1,000 nested groups", nestedDrawing(1'000), tooDeep},
        {"257 nested elements", nestedDrawing(257), tooDeep},
        {"groups nested through an entity", nestedDrawing(100, "<!ENTITY deep \"" + twoHundredDeep + "\">", "&deep;"),
         tooDeep},
        {"groups an entity declares through character references",
         nestedDrawing(100, "<!ENTITY deep \"" + repeated("&#60;g>", 200) + repeated("&#60;/g>", 200) + "\">",
                       "&deep;"),
         tooDeep},
        {"a billion laughs", nestedDrawing(2, laughingEntities(9), "<text>&e9;</text>"), tooMuchText},
        {"an entity of 50 kB used 100 times",
         nestedDrawing(2, "<!ENTITY big \"" + std::string(50'000, 'a') + "\">",
                       "<text>" + repeated("&big;", 100) + "</text>"),
         tooMuchText},
        {"laughs in an attribute", nestedDrawing(2, laughingEntities(9), "<g id=\"&e9;\"/>"), tooMuchText},
        {"parameter entities", nestedDrawing(2, "<!ENTITY % p \"<!ENTITY q 'x'>\"> %p;", "<text>&q;</text>"),
         "may not declare parameter entities"},
        {"entities that name each other",
         nestedDrawing(2, "<!ENTITY a \"&b;\"><!ENTITY b \"&a;\">", "<text>&a;</text>"), "may not refer to themselves"},
    };
    for (const auto& bomb : bombs) {
        SCOPED_TRACE(bomb.name);
        const std::string converted = call("imh07", {100, length(bomb.svg), std::string_view("PNG"), sv(bomb.svg)});
        EXPECT_TRUE(isErrorResult(converted));
        EXPECT_NE(converted.find(bomb.reason), std::string::npos) << converted;
        EXPECT_EQ(call("imh10", {length(bomb.svg), sv(bomb.svg)}), "");
        const std::string file = dir.file("bomb.svg");
        testsupport::writeFile(file, bomb.svg);
        const std::string read = call("imh01", {sv(file), std::string_view("PNG")});
        EXPECT_NE(read.find(bomb.reason), std::string::npos) << read;
        EXPECT_EQ(call("imh12", {0, sv(file)}), "");
        // Inside another drawing, and named by a drawing's file.
        const std::string inside = drawingWith(
            "<image width=\"10\" height=\"10\" xlink:href=\"data:image/svg+xml;base64," + base64(bomb.svg) + "\"/>");
        const std::string drawn = call("imh07", {100, length(inside), std::string_view("PNG"), sv(inside)});
        EXPECT_TRUE(isErrorResult(drawn) || pixelAt(drawn, 2, 2) != kRed);
        const std::string naming = dir.file("naming.svg");
        testsupport::writeFile(naming, drawingWith("<image width=\"10\" height=\"10\" xlink:href=\"" + file + "\"/>"));
        const std::string drawnFromFile = call("imh01", {sv(naming), std::string_view("PNG")});
        EXPECT_TRUE(isErrorResult(drawnFromFile) || pixelAt(drawnFromFile, 2, 2) != kRed);
    }

    // A compressed SVG file could not be measured.
    const std::string packed = dir.file("packed.svg");
    testsupport::writeFile(packed, gzipped(nestedDrawing(2)));
    EXPECT_NE(call("imh01", {sv(packed), std::string_view("PNG")}).find("compressed"), std::string::npos);

    // Drawings as deep as allowed, and entities as drawing programs use
    // them, are drawn.
    const std::string drawings[] = {
        nestedDrawing(256),
        nestedDrawing(2, "<!ENTITY red \"red\"><!ENTITY many \"" + std::string(1000, ' ') + "\">",
                      "<rect width=\"10\" height=\"10\" fill=\"&red;\" id=\"" + repeated("&many;", 100) + "\"/>"),
        nestedDrawing(56, "<!ENTITY deep \"" + twoHundredDeep + "\">", "&deep;"),
    };
    for (const auto& svg : drawings) {
        const std::string drawn = call("imh07", {100, length(svg), std::string_view("PNG"), sv(svg)});
        ASSERT_FALSE(isErrorResult(drawn)) << drawn;
        EXPECT_EQ(pixelAt(drawn, 5, 5), kRed);
    }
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

// A device, a FIFO, a socket or a folder is neither written over (a device
// would become a plain file, a real one as the superuser) nor read (a FIFO
// without a writer would hold the call for ever).
TEST(LumexaHostileInput, FilesThatAreNotRegularFilesAreNeitherReplacedNorRead) {
    testsupport::TempDir dir;
    const std::string image = png(20, 20);
    const std::string picture = dir.file("picture.png"), mark = dir.file("mark.png");
    testsupport::writeFile(picture, image);
    testsupport::writeFile(mark, png(1, 1));
    const auto refused = [](const std::string& result) { return result.rfind("|_error_|Not a regular file", 0) == 0; };
    const auto specials = testsupport::makeSpecialFiles(dir.path());
    for (const auto& special : specials) {
        SCOPED_TRACE(special.kind);
        const std::string path = special.path.string();
        EXPECT_PRED1(refused, call("imh02", {length(image), sv(path), sv(image), 90}));
        EXPECT_PRED1(refused, call("imh17", {length(image), sv(path), sv(image), 90, 7}));
        EXPECT_PRED1(refused, call("imh06", {sv(mark), sv(path), 90, sv(picture)}));
        EXPECT_EQ(call("imh14", {sv(picture), sv(path)}), ""); // its failures give the empty text
        EXPECT_EQ(testsupport::fileType(special.path), special.type);
        for (const std::string& result :
             {call("imh01", {sv(path), std::string_view("")}), call("imh12", {0, sv(path)}),
              call("imh12", {1, sv(path)}), call("imh11", {sv(path)}), call("imh14", {sv(path), sv(dir.file("r.txt"))}),
              call("imh05", {2, sv(dir.file("hidden.png")), 90, std::string_view(""), 2, sv(path)}),
              call("imh06", {sv(path), sv(dir.file("marked.png")), 90, sv(picture)})})
            EXPECT_PRED1(refused, result);
    }
    // MPC writes its pixels into a second file.
    ASSERT_EQ(::mkfifo(dir.file("picture.cache").c_str(), 0600), 0);
    EXPECT_PRED1(refused, call("imh02", {length(image), sv(dir.file("picture.mpc")), sv(image), 90}));
    EXPECT_EQ(testsupport::fileType(dir.file("picture.cache")), S_IFIFO);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}),
              static_cast<long>(specials.size()) + 3);
}
