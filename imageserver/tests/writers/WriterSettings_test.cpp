// Every format the server writes, with the attributes a conversion sets
// (imh13: colour space, image type, bits per sample) and the compressions
// (imh18): each gives a picture of the source's size that reads back, or a
// refusal. This program runs under glibc's heap checks, so a writer of
// ImageMagick's that overruns a buffer ends the test where it does.
#include "imageserver/tests/LumexaFixture.h"
#include "imageserver/tests/WrittenFormats.h"

#include <gtest/gtest.h>
#include <iterator>
#include <vector>

using namespace lumexatest;

namespace {

// Every image type, each with every colour space of these and every bits per
// sample of these, and each colour space with each bits per sample (kept:
// 16 here), in three calls a type.
constexpr int32_t kImageTypes = 11, kCompressions = 10;
constexpr int32_t kColourSpaces[] = {0, 2, 11}; // kept, grey, CMYK
constexpr int32_t kDepths[] = {0, 1, 16};

// Every format but PCD, whose writer writes every picture alike (in YCC at
// 8 bits, resampled to 768x512: seconds a call), one name for each writer.
std::vector<WrittenFormat> formatsWithSettings() {
    std::vector<WrittenFormat> formats = formatsOfTheirOwn();
    std::erase_if(formats, [](const WrittenFormat& format) { return std::string_view(format.name).starts_with("PCD"); });
    return formats;
}

class WriterSettings : public testing::TestWithParam<WrittenFormat> {};

// What the server gave for the settings: a picture of the source's size
// (where the bytes say what they are), or a refusal; never no bytes.
void expectPictureOrRefusal(const WrittenFormat& format, const std::string& result, Size size) {
    ASSERT_FALSE(result.empty());
    if (isErrorResult(result) || !format.signature)
        return;
    const std::string info = call("imh10", {length(result), sv(result)});
    EXPECT_EQ(infoValue(info, "width"), std::to_string(size.first)) << "written, but not read back: " << info;
    EXPECT_EQ(infoValue(info, "height"), std::to_string(size.second));
}

} // namespace

TEST_P(WriterSettings, GiveAPictureOrARefusal) {
    const WrittenFormat& format = GetParam();
    const Size size{17, 9};
    const std::string source = encode(varied(size.first, size.second), "PNG"); // 16 bits a sample
    const std::string_view name = format.name;
    for (int32_t type = 0; type < kImageTypes; ++type)
        for (size_t k = 0; k < std::size(kColourSpaces); ++k) {
            const int32_t space = kColourSpaces[k], depth = kDepths[(type + k) % std::size(kDepths)];
            SCOPED_TRACE("image type " + std::to_string(type) + ", colour space " + std::to_string(space) +
                         ", depth " + std::to_string(depth));
            expectPictureOrRefusal(format, call("imh13", {sv(source), name, space, type, length(source), depth, 0}),
                                   size);
        }
    for (int32_t compression = 0; compression < kCompressions; ++compression) {
        SCOPED_TRACE("compression " + std::to_string(compression));
        expectPictureOrRefusal(format, call("imh18", {100, length(source), name, sv(source), compression}), size);
    }
}

INSTANTIATE_TEST_SUITE_P(LumexaWriters, WriterSettings, testing::ValuesIn(formatsWithSettings()),
                         [](const testing::TestParamInfo<WrittenFormat>& info) { return std::string(info.param.name); });

// PNG's writer, asked for a palette picture of 16 bits a sample, wrote the
// 8-bit palette a PNG holds; but for a grey picture it put 16-bit samples
// into its row of 8-bit indexes and overran the heap (glibc then ended the
// process, or a later free did). Such a picture is written in 8 bits.
TEST(LumexaWriters, AGreyPalettePictureOfSixteenBitsIsWrittenInEight) {
    const std::string source = encode(varied(20, 10), "PNG");
    for (const char* format : {"PNG", "MNG"}) {
        SCOPED_TRACE(format);
        for (int32_t type : {4, 5}) { // palette, palette with opacity
            const std::string written =
                call("imh13", {sv(source), std::string_view(format), 2, type, length(source), 16, 5});
            ASSERT_FALSE(isErrorResult(written)) << written;
            const std::string info = call("imh10", {length(written), sv(written)});
            EXPECT_EQ(infoValue(info, "depth"), "8") << info;
            EXPECT_EQ(infoValue(info, "width"), "20") << info;
            const Rgb8 pixel = pixelAt(written, 3, 4);
            EXPECT_TRUE(pixel.red == pixel.green && pixel.green == pixel.blue) << pixel;
        }
    }
}
