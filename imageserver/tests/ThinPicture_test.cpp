// Pictures one pixel wide or high, or both, through every effect and
// conversion: each gives a picture or a clear refusal. Portrait pictures
// in PCD.
#include "imageserver/tests/LumexaFixture.h"

#include "testsupport/TempDir.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

using namespace lumexatest;

namespace {

// The writable types of the program's type table that this ImageMagick
// writes, but the two-colour ones (FAX, JBIG, OTB, PBM, WBMP, XBM) and
// GIF87 (GIF's writer): their colour reduction costs a second or two each
// here, whatever the size, and they take the same path.
constexpr const char* kFormats[] = {"BMP", "CUR", "DCX",  "DIB",  "DPX", "FITS", "GIF", "ICO", "JP2",  "JPC", "JPG",
                                    "MIFF", "MNG", "MTV", "PCD", "PCX",  "PGM", "PICT", "PNG", "PPM", "PSD",  "SGI",
                                    "SUN",  "TGA", "TIFF", "VIFF", "XPM", "XWD"};

// Types whose bytes do not say what they are, so they are not read back.
bool readsBack(std::string_view format) {
    for (std::string_view blind : {"CUR", "ICO", "MTV", "TGA", "XWD"})
        if (format == blind)
            return false;
    return true;
}

struct Call {
    std::string name;
    std::function<std::string(const std::string& image)> run;
    // "" where a picture is due, else what the refusal says of thin pictures.
    std::string refusal;
    bool turns = false; // width and height trade places
    bool keepsSize = true;
    bool readsBack = true;
};

std::vector<Call> everyEffectAndConversion() {
    std::vector<Call> calls;
    const char* const effects[] = {"flop",      "flip",  "rotate",   "oil",    "coal",   "sun",       "shade", "emboss",
                                   "grayscale", "red",   "green",    "blue",   "contrast", "enhance", "equalize",
                                   "median",    "negate", "spread",  "normalize", "blur", "edge",      "swirl",
                                   "implode"};
    for (const std::string effect : effects)
        calls.push_back({"imh15 " + effect,
                         [effect](const std::string& image) {
                             const int32_t amount = effect == "rotate" ? 90 : 3;
                             return call("imh15", {length(image), sv(image), std::string_view(effect), amount, 30});
                         },
                         "", effect == "rotate"});
    const auto switched = [](int step) {
        return [step](const std::string& image) {
            return call("imh16", {0, length(image), sv(image), 3, 0, step == 0, 90, step == 1, step == 2, step == 3,
                                  1, 1});
        };
    };
    calls.push_back({"imh16 swirl", switched(0), ""});
    calls.push_back({"imh16 implode", switched(1), ""});
    calls.push_back({"imh16 negate", switched(2), ""});
    calls.push_back({"imh16 edge", switched(3), "size must exceed bevel width"});
    for (const std::string adjustment : {"modulate", "Colorize", "colorize", "crop", "raise"})
        calls.push_back({"imh19 " + adjustment,
                         [adjustment](const std::string& image) {
                             return call("imh19", {length(image), sv(image), std::string_view(adjustment),
                                                   std::string_view(adjustment == "crop" ? "1x1+0+0" : "#FF8000"),
                                                   50.0, 50.0, 1.0});
                         },
                         adjustment == "raise" ? "size must exceed bevel width" : "", false, adjustment != "crop"});
    for (const std::string format : kFormats) {
        const std::string refusal = format == "PCD" ? "too thin for PCD" : "";
        calls.push_back({"imh07 " + format,
                         [format](const std::string& image) {
                             return call("imh07", {100, length(image), std::string_view(format), sv(image)});
                         },
                         refusal, false, true, readsBack(format)});
    }
    // (Each conversion with attributes takes the path of the plain ones.)
    calls.push_back({"imh13 to grey",
                     [](const std::string& image) {
                         return call("imh13", {sv(image), std::string_view("TIFF"), 2, 2, length(image), 8, 7});
                     },
                     ""});
    for (int compression : {1, 2, 5, 6, 7, 8, 9}) // (3 and 4, fax and group 4, reduce to two colours)
        calls.push_back({"imh18 TIFF compression " + std::to_string(compression),
                         [compression](const std::string& image) {
                             return call("imh18",
                                         {100, length(image), std::string_view("TIFF"), sv(image), compression});
                         },
                         ""});
    return calls;
}

} // namespace

TEST(LumexaThinPicture, EveryEffectAndConversionGivesAPictureOrAClearRefusal) {
    const std::vector<Call> calls = everyEffectAndConversion();
    for (const auto& [width, height] : {std::pair<size_t, size_t>{1, 1}, {1, 7}, {7, 1}}) {
        const std::string image = encode(varied(width, height), "PNG");
        for (const Call& c : calls) {
            SCOPED_TRACE(c.name + " on " + std::to_string(width) + "x" + std::to_string(height));
            const std::string result = c.run(image);
            if (!c.refusal.empty()) {
                EXPECT_TRUE(isErrorResult(result));
                EXPECT_NE(result.find(c.refusal), std::string::npos) << result;
                continue;
            }
            ASSERT_FALSE(isErrorResult(result)) << result;
            EXPECT_FALSE(result.empty());
            if (!c.readsBack)
                continue;
            const auto size = sizeOf(result);
            if (c.keepsSize)
                EXPECT_EQ(size, c.turns ? std::make_pair(height, width) : std::make_pair(width, height));
            else
                EXPECT_EQ(size, std::make_pair(size_t{1}, size_t{1}));
        }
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
