// The writable image types of the program's type table through the server:
// which this ImageMagick converts to, and which it can read back from bytes.
// The two-colour types (PBM, XBM, FAX, JBIG, OTB, WBMP) are left out: their
// dithering costs about a second each here, and they take the same path.
#include "imageserver/tests/LumexaFixture.h"

#include "testsupport/TempDir.h"

#include <gtest/gtest.h>

using namespace lumexatest;

TEST(LumexaFormats, WritableTypesConvertAndThoseWithASignatureReadBack) {
    const std::string image = png(8, 6);
    const char* const readBack[] = {"BMP", "DCX", "DPX",  "FITS", "GIF", "GIF87", "JP2", "JPC",  "JPG",  "MIFF", "MNG",
                                    "PCX", "PGM", "PICT", "PNG",  "PPM", "SGI",   "SUN", "TIFF", "VIFF", "XPM"};
    for (const char* type : readBack) {
        std::string converted = call("imh07", {100, length(image), std::string_view(type), std::string_view(image)});
        ASSERT_FALSE(isErrorResult(converted)) << type << ": " << converted;
        std::string info = call("imh10", {length(converted), std::string_view(converted)});
        EXPECT_EQ(infoValue(info, "width"), "8") << type << ": " << info;
    }
    // No signature: written, but bytes alone do not say what they are.
    for (const char* type : {"CUR", "ICO", "MTV", "TGA", "XWD"}) {
        std::string converted = call("imh07", {100, length(image), std::string_view(type), std::string_view(image)});
        ASSERT_FALSE(isErrorResult(converted)) << type << ": " << converted;
        EXPECT_EQ(call("imh10", {length(converted), std::string_view(converted)}), "") << type;
    }
    // No coder here at all.
    for (const char* type : {"EMF", "P7", "CGM", "HDF"})
        EXPECT_TRUE(isErrorResult(call("imh07", {100, length(image), std::string_view(type), std::string_view(image)})))
            << type;
}

TEST(LumexaFormats, MpcIsWrittenWithItsPixelFile) {
    testsupport::TempDir dir;
    const std::string image = png(8, 6);
    const std::string path = dir.file("picture.mpc");
    EXPECT_EQ(call("imh02", {length(image), std::string_view(path), std::string_view(image), 100}), "");
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "picture.cache"));
    EXPECT_EQ(infoValue(call("imh12", {1, std::string_view(path)}), "type"), "MPC");
}

// MPC is two files: as image data it was its header alone, reported as
// success, its pixels left behind in the server's temporary folder.
TEST(LumexaFormats, MpcIsNeverImageData) {
    testsupport::TempDir dir;
    const std::string image = png(8, 6);
    for (const std::string& refused :
         {call("imh07", {100, length(image), std::string_view("MPC"), sv(image)}),
          call("imh13", {sv(image), std::string_view("MPC"), 0, 0, length(image), 0, 0}),
          call("imh18", {100, length(image), std::string_view("MPC"), sv(image), 1})}) {
        EXPECT_TRUE(isErrorResult(refused)) << refused.substr(0, 100);
        EXPECT_NE(refused.find("MPC picture is two files"), std::string::npos) << refused.substr(0, 200);
    }
    EXPECT_EQ(serverTemporaryFiles(), std::vector<std::filesystem::path>{});
    // An MPC file read in its own format is refused likewise; in another it reads.
    const std::string path = dir.file("picture.mpc");
    ASSERT_EQ(call("imh02", {length(image), sv(path), sv(image), 100}), "");
    EXPECT_TRUE(isErrorResult(call("imh01", {sv(path), std::string_view("")})));
    const std::string read = call("imh01", {sv(path), std::string_view("PNG")});
    ASSERT_FALSE(isErrorResult(read)) << read;
    EXPECT_EQ(sizeOf(read), std::make_pair(size_t{8}, size_t{6}));
}

// ImageMagick draws SVG into pixels and writes no SVG of them: every method
// that keeps an SVG picture's format gave success with no bytes at all.
// Such a picture comes back as PNG; a caller that names a drawing format is
// refused.
TEST(LumexaFormats, AnSvgPictureKeptInItsFormatComesBackAsPng) {
    const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"10\">"
                            "<rect x=\"2\" y=\"2\" width=\"10\" height=\"5\" fill=\"blue\" stroke=\"red\"/></svg>";
    const int32_t n = length(svg);
    struct Case {
        const char* call;
        std::string result;
        std::pair<size_t, size_t> size{20, 10};
    };
    const Case cases[] = {
        {"imh07", call("imh07", {100, n, std::string_view(""), sv(svg)})},
        {"imh13", call("imh13", {sv(svg), std::string_view(""), 0, 0, n, 0, 0})},
        {"imh18", call("imh18", {100, n, std::string_view(""), sv(svg), 9})},
        {"imh08", call("imh08", {5, n, sv(svg), 0, 10}), {10, 5}},
        {"imh09", call("imh09", {std::string_view("red"), n, 2, 2, sv(svg)}), {24, 14}},
        {"imh15", call("imh15", {n, sv(svg), std::string_view("flop"), 0, 0})},
        {"imh16", call("imh16", {10, n, sv(svg), 3, 20, 0, 0, 0, 1, 0, 0, 0})},
        {"imh19", call("imh19", {n, sv(svg), std::string_view("modulate"), std::string_view(""), 100.0, 50.0, 100.0})},
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(isErrorResult(c.result)) << c.call << ": " << c.result;
        EXPECT_TRUE(c.result.starts_with("\x89PNG")) << c.call << ": " << c.result.size() << " bytes";
        EXPECT_EQ(sizeOf(c.result), c.size) << c.call;
    }
    EXPECT_EQ(pixelAt(cases[0].result, 5, 4), kBlue);

    testsupport::TempDir dir;
    const std::string image = png(8, 6);
    for (const char* drawing : {"SVG", "SVGZ", "MVG"}) {
        SCOPED_TRACE(drawing);
        const std::string path = dir.file(std::string("picture.") + drawing);
        for (const std::string& refused :
             {call("imh07", {100, length(image), std::string_view(drawing), sv(image)}),
              call("imh13", {sv(svg), std::string_view(drawing), 0, 0, n, 0, 0}),
              call("imh02", {n, sv(path), sv(svg), 100})}) {
            EXPECT_TRUE(isErrorResult(refused)) << refused.size() << " bytes";
            EXPECT_NE(refused.find("cannot be written as"), std::string::npos) << refused;
        }
        EXPECT_FALSE(std::filesystem::exists(path));
    }
}

// Group 4 fax strips carry nothing of the picture's size, so no reader takes
// them back from their bytes: the conversion, which read its first encoding
// back, refused every picture with libtiff's words and a temporary file's
// name. It gives what a file of the format holds.
TEST(LumexaFormats, GroupFourConvertsAsItIsWritten) {
    testsupport::TempDir dir;
    const std::string image = encode(blocks(40, 30, 2), "PNG");
    testsupport::writeFile(dir.file("source.png"), image);
    for (const std::string format : {"G4", "GROUP4"}) {
        SCOPED_TRACE(format);
        const std::string path = dir.file("written." + format);
        ASSERT_EQ(call("imh02", {length(image), sv(path), sv(image), 100}), "");
        const std::string written = testsupport::readFile(path);
        ASSERT_FALSE(written.empty());
        EXPECT_EQ(call("imh07", {100, length(image), sv(format), sv(image)}), written);
        EXPECT_EQ(call("imh13", {sv(image), sv(format), 0, 0, length(image), 0, 0}), written);
        if (convertProgram().empty())
            continue; // nothing to compare the file with
        ASSERT_TRUE(runConvert({dir.file("source.png"), format + ":" + dir.file("converted")}));
        EXPECT_EQ(testsupport::readFile(dir.file("converted")), written);
    }
}
