// Image information: imh10, imh12, imh14.
#include "imageserver/tests/LumexaFixture.h"

#include "testsupport/TempDir.h"

#include <gtest/gtest.h>

using namespace lumexatest;

namespace {

std::string_view sv(const std::string& text) { return text; }

std::vector<std::string> keys(const std::string& info) {
    std::vector<std::string> result;
    for (const auto& [key, value] : infoPairs(info))
        result.push_back(key);
    return result;
}

const std::vector<std::string> kFullKeys = {"type",  "width",     "height", "format",     "fileName",
                                            "size",  "depth",     "colors", "imageType",  "colorSpace",
                                            "matte", "interlace", "class",  "compression"};

} // namespace

TEST(LumexaInformation, BytesGiveFourteenPairsWithAnEmptyFileName) {
    const std::string image = png(7, 5);
    ASSERT_NE(image.find('\0'), std::string::npos); // zero bytes inside are data
    std::string info = call("imh10", {length(image), sv(image)});
    EXPECT_EQ(keys(info), kFullKeys) << info;
    EXPECT_EQ(info.rfind("type=PNG|width=7|height=5|format=Portable Network Graphics|fileName=|size=", 0), 0u) << info;
    EXPECT_EQ(infoValue(info, "size"), std::to_string(image.size()));
    EXPECT_EQ(infoValue(info, "colors"), "1");
    EXPECT_EQ(infoValue(info, "matte"), "0");

    // Only `length` bytes count: what follows is ignored, a missing end is tolerated.
    std::string padded = image + "trailing junk";
    EXPECT_EQ(call("imh10", {length(image), sv(padded)}), info);
    const std::string jpeg = encode(varied(64, 48), "JPEG");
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

    const std::string iptc("\x1C\x02\x05\x00\x08Tesselo!", 13); // one record: the object name
    image.iptcProfile(Magick::Blob(iptc.data(), iptc.size()));
    const std::string both = encode(image, "TIFF");
    info = call("imh10", {length(both), sv(both)});
    auto names = keys(info);
    ASSERT_GE(names.size(), 16u) << info;
    EXPECT_EQ(names[14], "IPTCprofile");
    EXPECT_EQ(names[15], "ICCprofile");
    EXPECT_EQ(infoValue(info, "IPTCprofile"), std::to_string(decode(both).iptcProfile().length())) << info;
}

TEST(LumexaInformation, UndecodableBytesGiveTheEmptyTextHereButAnErrorResultElsewhere) {
    const std::string junk = "this is no picture at all";
    EXPECT_EQ(call("imh10", {length(junk), sv(junk)}), "");
    EXPECT_TRUE(isErrorResult(call("imh07", {100, length(junk), std::string_view("PNG"), sv(junk)})));
    // A length beyond the data is refused, not read past.
    const std::string image = png(2, 2);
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
    EXPECT_EQ(keys(call("imh12", {-1, sv(path)})).size(), 6u);

    std::string signed_ = call("imh12", {2, sv(path)});
    ASSERT_EQ(keys(signed_).back(), "signature") << signed_;
    EXPECT_EQ(infoValue(signed_, "signature").size(), 64u);

    EXPECT_EQ(call("imh12", {1, sv(dir.file("missing.png"))}), "");
}

TEST(LumexaInformation, VerboseReportIsWrittenAndFailuresGiveTheEmptyText) {
    testsupport::TempDir dir;
    const std::string path = dir.file("r.png");
    testsupport::writeFile(path, png(3, 3));
    const std::string report = dir.file("report.txt");
    EXPECT_EQ(call("imh14", {sv(path), sv(report)}), "");
    std::string text = testsupport::readFile(report);
    EXPECT_NE(text.find("Geometry: 3x3"), std::string::npos) << text;

    testsupport::writeFile(dir.path() / "junk.png", "not a picture");
    EXPECT_EQ(call("imh14", {sv(dir.file("junk.png")), sv(dir.file("junk.txt"))}), "");
    EXPECT_EQ(call("imh14", {sv(path), sv(dir.file("no/folder/report.txt"))}), "");
}
