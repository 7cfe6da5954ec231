// Image information: imh10, imh12, imh14.
#include "imageserver/tests/LumexaFixture.h"

#include "testsupport/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <map>

using namespace lumexatest;

namespace {

std::vector<std::string> keys(const std::string& info) {
    std::vector<std::string> result;
    for (const auto& [key, value] : infoPairs(info))
        result.push_back(key);
    return result;
}

// The order is part of the checks. The first six are the keys of level 0 of imh12, taken as
// begin() + 6, and profiles follow at index 14, so a key added or moved here shifts those checks
// too.
const std::vector<std::string> kFullKeys = {"type",  "width",     "height", "format",     "fileName",
                                            "size",  "depth",     "colors", "imageType",  "colorSpace",
                                            "matte", "interlace", "class",  "compression"};

// The interface's number of an image type named by ImageMagick's "%[type]".
int32_t imageTypeNumber(const std::string& name) {
    // The Alpha and Matte spellings of a transparent type share one number, and a bilevel palette
    // with transparency counts as a palette with transparency, 5.
    static const std::map<std::string, int32_t> numbers = {
        {"Bilevel", 1},
        {"Grayscale", 2},
        {"GrayscaleAlpha", 3},
        {"GrayscaleMatte", 3},
        {"Palette", 4},
        {"PaletteAlpha", 5},
        {"PaletteMatte", 5},
        {"PaletteBilevelAlpha", 5},
        {"TrueColor", 6},
        {"TrueColorAlpha", 7},
        {"TrueColorMatte", 7},
        {"ColorSeparation", 8},
        {"Optimize", 10},
        {"ColorSeparationAlpha", 9},
        {"ColorSeparationMatte", 9},
        {"PaletteBilevelMatte", 5},
    };
    auto found = numbers.find(name);
    // -1 is no number of the table, so an unknown name shows up as a mismatch.
    return found == numbers.end() ? -1 : found->second;
}

// Each pixel a colour of its own, from 8-bit samples.
Magick::Image eightBitColours(size_t width, size_t height) {
    // The samples are digits of i in mixed radix, so no two pixels agree: pixel 100 gives 2, 3 and
    // 1, or 46, 69 and 23 after the factor 23. The factor 257 repeats that byte in both halves of
    // the 16 bits. This holds up to 924 pixels; beyond, i / 77 reaches 12, and 12 * 23 no longer
    // fits 8 bits.
    std::vector<uint16_t> rgb;
    for (size_t i = 0; i < width * height; ++i)
        for (size_t channel : {i % 7, i / 7 % 11, i / 77})
            rgb.push_back(static_cast<uint16_t>(channel * 23 * 257));
    return fromSamples(width, height, rgb);
}

} // namespace

// The colours are those ImageMagick counts and the type the one it finds
// from the pixels (not the one stored with the picture), as its converter
// reports them with "%k" and "%[type]".
TEST(LumexaInformation, ColoursAndTypeAreImageMagicksMeasuresOfThePixels) {
    if (convertProgram().empty())
        GTEST_SKIP() << "convert-im6.q16 is not installed: ImageMagick's own measures cannot be read";
    Magick::Image twoColours = solid(8, 4, "black");
    twoColours.draw(Magick::DrawableRectangle(0, 0, 3, 3));
    Magick::Image alpha = eightBitColours(6, 5);
    alpha.matte(true);
    alpha.modifyImage();
    alpha.pixelColor(0, 0, Magick::Color(65535, 0, 0, 65535)); // two fully transparent pixels, told
    alpha.pixelColor(1, 0, Magick::Color(0, 0, 65535, 65535)); // apart by their colour
    // The same blue as the pixel before it, so only the opacity tells these two apart.
    alpha.pixelColor(2, 0, Magick::Color(0, 0, 65535, 30000));
    Magick::Image greys16 = varied(30, 20);
    greys16.type(MagickCore::GrayscaleType);
    Magick::Image alpha16 = varied(30, 20);
    alpha16.matte(true);
    alpha16.opacity(20000);
    Magick::Image cmyk = eightBitColours(9, 8);
    cmyk.colorSpace(MagickCore::CMYKColorspace);
    // The changes below detach this copy from `cmyk`, which stays without transparency.
    Magick::Image cmykAlpha = cmyk;
    cmykAlpha.matte(true);
    cmykAlpha.opacity(1000);
    struct Case {
        const char* name;
        std::string bytes;
        const char* extension;
    };
    // PNG24 stores true colour whatever the pixels are, so the stored type can differ from the
    // measured one. The second case is used again below by its index.
    const Case cases[] = {
        {"two colours, stored as grey", encode(twoColours, "PNG24"), "png"},
        {"150 colours, stored as true colour", encode(eightBitColours(15, 10), "PNG24"), "png"},
        {"8-bit palette", encode(eightBitColours(15, 10), "GIF"), "gif"},
        {"16-bit true colour", encode(varied(30, 20), "PNG"), "png"},
        {"16-bit grey", encode(greys16, "PNG"), "png"},
        {"8-bit with transparency", encode(alpha, "PNG"), "png"},
        {"16-bit with transparency", encode(alpha16, "PNG"), "png"},
        {"CMYK", encode(cmyk, "TIFF"), "tif"},
        {"CMYK with transparency", encode(cmykAlpha, "TIFF"), "tif"},
        {"JPEG photo", encode(varied(40, 30), "JPEG"), "jpg"},
    };
    testsupport::TempDir dir;
    for (const auto& c : cases) {
        const std::string picture = dir.file("picture." + std::string(c.extension)), report = dir.file("report.txt");
        testsupport::writeFile(picture, c.bytes);
        // Writes the count and the type name, parted by a space for the reads below. The report's
        // name is the same for each case, so going on after a failure could compare with the
        // report of the case before.
        ASSERT_TRUE(runConvert({picture, "-format", "%k %[type]", "info:" + report})) << c.name;
        std::ifstream measures(report);
        size_t colours = 0;
        std::string type;
        measures >> colours >> type;
        const std::string info = call("imh10", {length(c.bytes), sv(c.bytes)});
        EXPECT_EQ(infoValue(info, "colors"), std::to_string(colours)) << c.name << ": " << info;
        EXPECT_EQ(infoValue(info, "imageType"), std::to_string(imageTypeNumber(type))) << c.name << " (" << type << ")";
    }
    // The same measures from a file, with all the pairs.
    const std::string path = dir.file("file.png");
    testsupport::writeFile(path, cases[1].bytes);
    const std::string info = call("imh12", {1, sv(path)});
    // 150 colours fit a palette of 256, so the type is 4 although the file stores true colour.
    EXPECT_EQ(infoValue(info, "colors"), "150") << info;
    EXPECT_EQ(infoValue(info, "imageType"), "4") << info;
}

TEST(LumexaInformation, BytesGiveFourteenPairsWithAnEmptyFileName) {
    const std::string image = png(7, 5);
    ASSERT_NE(image.find('\0'), std::string::npos); // zero bytes inside are data
    std::string info = call("imh10", {length(image), sv(image)});
    EXPECT_EQ(keys(info), kFullKeys) << info;
    // rfind from position 0 tests the beginning only; the size that follows depends on the encoder
    // and is checked next.
    EXPECT_EQ(info.rfind("type=PNG|width=7|height=5|format=Portable Network Graphics|fileName=|size=", 0), 0u) << info;
    EXPECT_EQ(infoValue(info, "size"), std::to_string(image.size()));
    EXPECT_EQ(infoValue(info, "colors"), "1");
    EXPECT_EQ(infoValue(info, "matte"), "0");

    // Only `length` bytes count: what follows is ignored, a missing end is tolerated.
    std::string padded = image + "trailing junk";
    EXPECT_EQ(call("imh10", {length(image), sv(padded)}), info);
    const std::string jpeg = encode(varied(64, 48), "JPEG");
    // A JPEG states its dimensions before the compressed pixels, so two thirds of the bytes still
    // give the width.
    std::string truncated = call("imh10", {length(jpeg) * 2 / 3, sv(jpeg)});
    EXPECT_EQ(infoValue(truncated, "width"), "64") << truncated;
}

TEST(LumexaInformation, ProfilesAreListedByLengthIptcFirst) {
    Magick::Image image = varied(8, 8);
    image.iccColorProfile(iccProfile(560));
    const std::string iccOnly = encode(image, "JPEG");
    std::string info = call("imh10", {length(iccOnly), sv(iccOnly)});
    EXPECT_EQ(keys(info).back(), "ICCprofile") << info;
    EXPECT_EQ(infoValue(info, "ICCprofile"), "560");

    // A marker byte, record 2, dataset 5, a length of two bytes and eight letters make 13 bytes.
    // The count is explicit because one of them is zero.
    const std::string iptc("\x1C\x02\x05\x00\x08Tesselo!", 13); // one record: the object name
    image.iptcProfile(Magick::Blob(iptc.data(), iptc.size()));
    const std::string both = encode(image, "TIFF");
    info = call("imh10", {length(both), sv(both)});
    auto names = keys(info);
    // Stops here if a profile is absent, since index 14 or 15 would then lie outside the list.
    ASSERT_GE(names.size(), 16u) << info;
    EXPECT_EQ(names[14], "IPTCprofile");
    EXPECT_EQ(names[15], "ICCprofile");
    // Compared with the length read back, not with 13, as the stored profile may be padded.
    EXPECT_EQ(infoValue(info, "IPTCprofile"), std::to_string(decode(both).iptcProfile().length())) << info;
}

TEST(LumexaInformation, UndecodableBytesGiveTheEmptyTextHereButAnErrorResultElsewhere) {
    const std::string junk = "this is no picture at all";
    EXPECT_EQ(call("imh10", {length(junk), sv(junk)}), "");
    EXPECT_TRUE(isErrorResult(call("imh07", {100, length(junk), std::string_view("PNG"), sv(junk)})));
    // A length beyond the data is refused, not read past.
    const std::string image = png(2, 2);
    // One byte more than the data: a wrong length gives an error result even from imh10, which
    // answers undecodable bytes with the empty text.
    std::string beyond = call("imh10", {length(image) + 1, sv(image)});
    EXPECT_TRUE(isErrorResult(beyond)) << beyond;
}

TEST(LumexaInformation, FileInformationAtThreeLevels) {
    testsupport::TempDir dir;
    const std::string path = dir.file("info.png");
    testsupport::writeFile(path, encode(varied(9, 4), "PNG"));

    std::string attributes = call("imh12", {0, sv(path)});
    EXPECT_EQ(keys(attributes), std::vector<std::string>(kFullKeys.begin(), kFullKeys.begin() + 6)) << attributes;
    EXPECT_EQ(infoValue(attributes, "fileName"), path);
    EXPECT_EQ(infoValue(attributes, "width"), "9");

    EXPECT_EQ(keys(call("imh12", {1, sv(path)})), kFullKeys);
    // A negative level gives as many pairs as level 0.
    EXPECT_EQ(keys(call("imh12", {-1, sv(path)})).size(), 6u);

    std::string signed_ = call("imh12", {2, sv(path)});
    ASSERT_EQ(keys(signed_).back(), "signature") << signed_;
    // The signature is a SHA-256 in hexadecimal: 256 bits, 4 to a digit.
    EXPECT_EQ(infoValue(signed_, "signature").size(), 64u);

    EXPECT_EQ(call("imh12", {1, sv(dir.file("missing.png"))}), "");
}

TEST(LumexaInformation, VerboseReportIsWrittenAndFailuresGiveTheEmptyText) {
    testsupport::TempDir dir;
    const std::string path = dir.file("r.png");
    testsupport::writeFile(path, png(3, 3));
    const std::string report = dir.file("report.txt");
    // The empty text stands for success as well as failure, so the answer alone proves nothing and
    // the report has to be read.
    EXPECT_EQ(call("imh14", {sv(path), sv(report)}), "");
    std::string text = testsupport::readFile(report);
    EXPECT_NE(text.find("Geometry: 3x3"), std::string::npos) << text;

    testsupport::writeFile(dir.path() / "junk.png", "not a picture");
    EXPECT_EQ(call("imh14", {sv(dir.file("junk.png")), sv(dir.file("junk.txt"))}), "");
    EXPECT_EQ(call("imh14", {sv(path), sv(dir.file("no/folder/report.txt"))}), "");
}
