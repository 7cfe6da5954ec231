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
