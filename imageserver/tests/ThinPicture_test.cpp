// Pictures one or a few pixels wide or high, in one colour, many colours or
// partly see-through, through every effect and into every format the server
// writes: each gives a picture that reads back as it was written, or a
// clear refusal. Portrait pictures in PCD.
#include "imageserver/tests/LumexaFixture.h"
#include "imageserver/tests/WrittenFormats.h"

#include "testsupport/TempDir.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

using namespace lumexatest;

namespace {

// A picture of one colour, one of many colours, and one that is partly
// see-through: writers choose their storage (palette, direct, opacity) by
// what they find.
Magick::Image seeThrough(size_t width, size_t height) {
    Magick::Image image = solid(width, height, "black");
    image.matte(true);
    image.modifyImage();
    for (size_t y = 0; y < height; ++y)
        for (size_t x = 0; x < width; ++x) {
            const auto opacity = static_cast<MagickCore::Quantum>((x * 13 + y * 29) % 256 * 257);
            image.pixelColor(x, y,
                             Magick::Color(static_cast<MagickCore::Quantum>(x * 5000 % 65536), 30000, 20000, opacity));
        }
    return image;
}

struct Fill {
    const char* name;
    Magick::Image (*make)(size_t width, size_t height);
    bool seeThrough = false;
};
const Fill kOneColour{"one colour", [](size_t w, size_t h) { return solid(w, h, "#C81E3C"); }};
const Fill kManyColours{"many colours", varied};
const Fill kSeeThrough{"see-through", seeThrough, true};
const Fill kFills[] = {kOneColour, kManyColours, kSeeThrough};

struct Call {
    std::string name;
    std::function<std::string(const std::string& image)> run;
    // "" where a picture is due, else what the refusal says of thin pictures.
    std::string refusal;
    bool turns = false; // width and height trade places
    bool keepsSize = true;
};

std::vector<Call> everyEffectAndConversionWithSettings() {
    std::vector<Call> calls;
    const char* const effects[] = {"flop",      "flip",    "rotate",    "oil",    "coal",   "sun",
                                   "shade",     "emboss",  "grayscale", "red",    "green",  "blue",
                                   "contrast",  "enhance", "equalize",  "median", "negate", "spread",
                                   "normalize", "blur",    "edge",      "swirl",  "implode"};
    for (const std::string effect : effects)
        calls.push_back({"imh15 " + effect,
                         [effect](const std::string& image) {
                             const int32_t amount = effect == "rotate" ? 90 : 3;
                             return call("imh15", {length(image), sv(image), std::string_view(effect), amount, 30});
                         },
                         "", effect == "rotate"});
    const auto switched = [](int step) {
        return [step](const std::string& image) {
            return call("imh16",
                        {0, length(image), sv(image), 3, 0, step == 0, 90, step == 1, step == 2, step == 3, 1, 1});
        };
    };
    calls.push_back({"imh16 swirl", switched(0), ""});
    calls.push_back({"imh16 implode", switched(1), ""});
    calls.push_back({"imh16 negate", switched(2), ""});
    calls.push_back({"imh16 edge", switched(3), "Size must exceed bevel width"});
    for (const std::string adjustment : {"modulate", "Colorize", "colorize", "crop", "raise"})
        calls.push_back({"imh19 " + adjustment,
                         [adjustment](const std::string& image) {
                             return call("imh19", {length(image), sv(image), std::string_view(adjustment),
                                                   std::string_view(adjustment == "crop" ? "1x1+0+0" : "#FF8000"), 50.0,
                                                   50.0, 1.0});
                         },
                         adjustment == "raise" ? "Size must exceed bevel width" : "", false, adjustment != "crop"});
    // (Each conversion with attributes takes the path of the plain ones.)
    calls.push_back({"imh13 to grey",
                     [](const std::string& image) {
                         return call("imh13", {sv(image), std::string_view("TIFF"), 2, 2, length(image), 8, 7});
                     },
                     ""});
    for (int compression : {1, 2, 5, 6, 7, 8, 9}) // (3 and 4, fax and group 4, reduce to two colours)
        calls.push_back(
            {"imh18 TIFF compression " + std::to_string(compression),
             [compression](const std::string& image) {
                 return call("imh18", {100, length(image), std::string_view("TIFF"), sv(image), compression});
             },
             ""});
    return calls;
}

} // namespace

TEST(LumexaThinPicture, EveryEffectAndConversionWithSettingsGivesAPictureOrAClearRefusal) {
    const std::vector<Call> calls = everyEffectAndConversionWithSettings();
    for (const auto& [width, height] : {std::pair<size_t, size_t>{1, 1}, {1, 7}, {7, 1}})
        for (const Fill& fill : kFills) {
            const std::string image = encode(fill.make(width, height), "PNG");
            for (const Call& c : calls) {
                SCOPED_TRACE(c.name + " on " + std::to_string(width) + "x" + std::to_string(height) + ", " + fill.name);
                const std::string result = c.run(image);
                if (!c.refusal.empty()) {
                    EXPECT_TRUE(isErrorResult(result));
                    EXPECT_NE(result.find(c.refusal), std::string::npos) << result;
                    continue;
                }
                ASSERT_FALSE(isErrorResult(result)) << result;
                EXPECT_FALSE(result.empty());
                const auto size = sizeOf(result);
                if (c.keepsSize)
                    EXPECT_EQ(size, c.turns ? std::make_pair(height, width) : std::make_pair(width, height));
                else
                    EXPECT_EQ(size, std::make_pair(size_t{1}, size_t{1}));
            }
        }
}

namespace {

// Each sample of `got` as the source's at the 8 bits the formats keep
// (writers round to them or cut, which may differ by one).
void expectSameColours(const std::string& source, const std::string& got) {
    const std::vector<uint16_t> expected = rgbSamples(source), back = rgbSamples(got);
    ASSERT_EQ(back.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        ASSERT_LE(std::abs(back[i] / 257 - expected[i] / 257), 1) << "sample " << i;
}

class ThinPictureFormat : public testing::TestWithParam<WrittenFormat> {
protected:
    testsupport::TempDir dir;

    void expectReadBackAsWritten(const WrittenFormat& format, const std::string& source, Size size,
                                 const std::string& written, bool seeThrough) {
        const std::string png = readBackAsPng(format, written, dir.path());
        ASSERT_FALSE(isErrorResult(png)) << "written, but not read back: " << png;
        ASSERT_EQ(sizeOf(png), writtenSize(format, size));
        if (format.pixels && (format.seeThroughColours || !seeThrough))
            expectSameColours(source, png);
    }
};

} // namespace

// Conversions (imh07) and writes of files (imh02), the two ways pictures
// leave the server in a format: ImageMagick's writers of several formats
// got some of these sizes wrong while reporting success.
TEST_P(ThinPictureFormat, ReadsBackAsWrittenOrIsRefused) {
    const WrittenFormat& format = GetParam();
    const Size sizes[] = {{1, 1}, {1, 2}, {2, 1}, {2, 2}, {1, 7}, {7, 1}, {1, 8},
                          {8, 1}, {2, 3}, {3, 2}, {3, 3}, {2, 7}, {4, 4}, {16, 2}};
    const std::string path = fileFor(format, dir.path(), "written");
    for (const Size& size : sizes)
        for (const Fill& fill : kFills) {
            const std::string source = encode(fill.make(size.first, size.second), "PNG");
            struct Way {
                const char* name;
                std::function<std::string()> written;
            };
            const Way ways[] = {
                {"imh07",
                 [&] {
                     return call("imh07", {100, length(source), std::string_view(format.name), sv(source)});
                 }},
                {"imh02",
                 [&] {
                     const std::string answer = call("imh02", {length(source), sv(path), sv(source), 100});
                     return answer.empty() ? testsupport::readFile(path) : answer;
                 }},
            };
            for (const Way& way : ways) {
                SCOPED_TRACE(std::string(way.name) + " " + format.name + " of " + sizeName(size) + ", " + fill.name);
                const std::string written = way.written();
                if (format.refusedSize) {
                    EXPECT_EQ(isErrorResult(written), format.refusedSize(size.first, size.second)) << written;
                }
                if (isErrorResult(written)) {
                    EXPECT_TRUE(*format.refusal && written.find(format.refusal) != std::string::npos) << written;
                    continue;
                }
                expectReadBackAsWritten(format, source, size, written, fill.seeThrough);
            }
        }
}

INSTANTIATE_TEST_SUITE_P(LumexaThinPicture, ThinPictureFormat, testing::ValuesIn(writtenFormats()),
                         [](const testing::TestParamInfo<WrittenFormat>& info) { return std::string(info.param.name); });

// Pictures the writers used to lose (bytes nothing read, or read as other
// colours or another size) or that conversions refused: they go through.
TEST(LumexaThinPicture, PicturesTheWritersLostGoThrough) {
    struct Case {
        const char* format;
        Size size;
        const Fill& fill;
    };
    const Case cases[] = {
        {"PICT", {1, 7}, kOneColour},  {"PICT", {2, 3}, kOneColour},    {"PICT", {2, 2}, kManyColours},
        {"PICT", {1, 8}, kOneColour},  {"PICT", {4, 4}, kOneColour},    {"PICT", {1, 5}, kSeeThrough},
        {"SUN", {1, 2}, kManyColours}, {"SUN", {101, 4}, kManyColours}, {"DIB", {3, 3}, kOneColour},
        {"PSD", {3, 3}, kOneColour},   {"PCD", {8, 6}, kManyColours}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " " + sizeName(c.size) + ", " + c.fill.name);
        const std::string source = encode(c.fill.make(c.size.first, c.size.second), "PNG");
        const std::string written = call("imh07", {100, length(source), std::string_view(c.format), sv(source)});
        ASSERT_FALSE(isErrorResult(written)) << written;
        const std::string png = call("imh07", {100, length(written), std::string_view("PNG"), sv(written)});
        ASSERT_FALSE(isErrorResult(png)) << png;
        if (std::string_view(c.format) == "PCD") {
            EXPECT_EQ(sizeOf(png), std::make_pair(size_t{768}, size_t{512}));
            continue;
        }
        ASSERT_EQ(sizeOf(png), c.size);
        expectSameColours(source, png);
    }
}

// ImageMagick's PCD writer turns a portrait picture into a copy whose bytes
// reached a file but never the picture's own encoding.
TEST(LumexaThinPicture, PortraitPicturesConvertToPcdAsTheConverterWritesThem) {
    const std::string portrait = encode(varied(6, 8), "PNG");
    const std::string pcd = call("imh07", {100, length(portrait), std::string_view("PCD"), sv(portrait)});
    ASSERT_FALSE(isErrorResult(pcd)) << pcd;
    EXPECT_EQ(sizeOf(pcd), std::make_pair(size_t{512}, size_t{768}));
    if (convertProgram().empty())
        GTEST_SKIP() << "convert-im6.q16 is not installed: there is nothing to compare the file with";
    testsupport::TempDir dir;
    testsupport::writeFile(dir.file("portrait.png"), portrait);
    ASSERT_TRUE(runConvert({dir.file("portrait.png"), "-quality", "100", dir.file("converted.pcd")}));
    EXPECT_EQ(call("imh02", {length(portrait), sv(dir.file("written.pcd")), sv(portrait), 100}), "");
    EXPECT_TRUE(testsupport::readFile(dir.file("written.pcd")) == testsupport::readFile(dir.file("converted.pcd")));
}

// That copy's bytes reach no encoding in memory either: where its temporary
// file cannot be written, the conversion fails and says so rather than give
// no bytes.
TEST(LumexaThinPicture, PortraitPictureToPcdOnAFullDiskIsRefusedWithTheReason) {
    const std::string portrait = encode(varied(6, 8), "PNG");
    std::string pcd;
    {
        FullDisk full;
        pcd = call("imh07", {100, length(portrait), std::string_view("PCD"), sv(portrait)});
    }
    EXPECT_TRUE(isErrorResult(pcd)) << pcd.size() << " bytes";
    EXPECT_NE(pcd.find("temporary file could not be written"), std::string::npos) << pcd;
    EXPECT_EQ(serverTemporaryFiles(), std::vector<std::filesystem::path>{});
}
