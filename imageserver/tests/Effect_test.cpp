// Effects and adjustments: imh15, imh16, imh19.
#include "imageserver/tests/LumexaFixture.h"

#include "testsupport/TempDir.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>

using namespace lumexatest;

namespace {

// Top left red, top right blue, bottom left green, bottom right white.
std::string quadrants(size_t width, size_t height) {
    // The whole picture starts red, so the loop only has to paint the other three quadrants.
    Magick::Image image = solid(width, height, "red");
    // Magick++ images share their pixels by reference count; this gives the image a copy of its
    // own before it is written to.
    image.modifyImage();
    for (size_t y = 0; y < height; ++y)
        for (size_t x = 0; x < width; ++x) {
            // Integer halves decide the borders: at 8x6, columns from 4 are right and rows from 3
            // are bottom, so (3, 2) is the last red pixel and (4, 3) the first white one. With an
            // odd size the middle column or row goes to the right or bottom.
            bool right = x >= width / 2, bottom = y >= height / 2;
            if (right || bottom)
                image.pixelColor(x, y, Magick::Color(bottom ? (right ? "white" : "lime") : "blue"));
        }
    return encode(image, "PNG");
}

// Gives back what imh15 returns: the encoded picture or, on failure, a text starting with
// "|_error_|". The tests therefore check isErrorResult before they decode a result whose success
// is in doubt.
std::string effect(const std::string& image, std::string_view operation, int32_t amount1 = 0, int32_t amount2 = 0) {
    return call("imh15", {length(image), sv(image), operation, amount1, amount2});
}

// The three values are passed as doubles, unlike the integer amounts of imh15, so tests can hand
// over fractions, NaN and infinity.
std::string adjust(const std::string& image, std::string_view operation, std::string_view argText, double value1,
                   double value2 = 0, double value3 = 0) {
    return call("imh19", {length(image), sv(image), operation, argText, value1, value2, value3});
}

// Takes its arguments in an order that reads well and rearranges them for imh16, which wants the
// height first and the width only after the mode. A constant 90 follows the swirl switch, so no
// test here varies it.
std::string effects(const std::string& image, int32_t mode, int32_t width, int32_t height, int32_t swirl,
                    int32_t implode, int32_t negate, int32_t edge, int32_t edgeSize = 2, int32_t edgeRaised = 1) {
    return call("imh16", {height, length(image), sv(image), mode, width, swirl, 90, implode, negate, edge, edgeSize,
                          edgeRaised});
}

// Compares decoded pixels rather than encoded bytes, so two files that differ only in how they
// were written still count as the same. The argument true makes ImageMagick compute the signature
// afresh instead of using a stored one.
bool samePixels(const std::string& a, const std::string& b) {
    Magick::Image first = decode(a), second = decode(b);
    return first.columns() == second.columns() && first.rows() == second.rows() &&
           first.signature(true) == second.signature(true);
}

// A plain unweighted sum from 0 to 765, good only for telling lighter from darker: #808080 gives
// 384.
int brightness(const Rgb8& colour) { return colour.red + colour.green + colour.blue; }

} // namespace

// Each row names an operation, its amount and one pixel of the result whose colour follows exactly
// from the quadrants.
TEST(LumexaEffect, PixelExactEffects) {
    const std::string image = quadrants(8, 6);
    struct Case {
        const char* operation;
        int32_t amount1;
        size_t x, y;
        Rgb8 expected;
    };
    // In a quarter turn clockwise the pixel (x, y) of the 8x6 source lands at (5 - y, x): red from
    // (0, 0) goes to (5, 0), and green from (0, 5) to (0, 0). Turning by -90 brings blue from (7,
    // 0) to (0, 0). The channel operations show one channel as grey, so pure red is white under
    // "red" and pure blue is black.
    const Case cases[] = {
        {"flop", 0, 0, 0, kBlue},
        {"flip", 0, 0, 0, kGreen},
        {"negate", 0, 0, 0, {0, 255, 255}},
        {"red", 0, 0, 0, kWhite},
        {"red", 0, 7, 0, kBlack},
        {"green", 0, 0, 5, kWhite},
        {"blue", 0, 7, 0, kWhite},
        {"blue", 0, 0, 0, kBlack},
        {"rotate", 90, 5, 0, kRed},
        {"rotate", 90, 0, 0, kGreen},
        {"rotate", -90, 0, 0, kBlue},
        {"rotate", 180, 7, 5, kRed},
        {"rotate", 360, 0, 0, kRed},
        {"grayscale", 0, 7, 5, kWhite},
        // Names are compared exactly: anything else changes nothing.
        {"Flip", 0, 0, 0, kRed},
        {"FLOP", 0, 0, 0, kRed},
        {"", 0, 0, 0, kRed},
    };
    for (const auto& c : cases) {
        std::string result = effect(image, c.operation, c.amount1);
        // An error text is no picture, so the test ends here rather than trying to read a pixel
        // from it.
        ASSERT_FALSE(isErrorResult(result)) << c.operation << ": " << result;
        EXPECT_EQ(pixelAt(result, c.x, c.y), c.expected) << c.operation << " " << c.amount1;
    }
    // Quarter turns swap the sides; the virtual canvas of a turn is gone.
    EXPECT_EQ(sizeOf(effect(image, "rotate", 90)), std::make_pair(size_t{6}, size_t{8}));
    EXPECT_EQ(sizeOf(effect(image, "rotate", 180)), std::make_pair(size_t{8}, size_t{6}));
    // At 45 degrees the bounding box of 8x6 is about (8 + 6) * 0.707 = 9.9 pixels wide, hence more
    // than 8 columns.
    Magick::Image turned = decode(effect(image, "rotate", 45));
    EXPECT_GT(turned.columns(), 8u);
    EXPECT_EQ(turned.page().xOff(), 0);
    EXPECT_EQ(turned.page().yOff(), 0);
    // Grey, stored as true colour.
    Rgb8 grey = pixelAt(effect(image, "grayscale"), 0, 0);
    // The strict bounds matter: copying the red channel of the pure red source would give 255, and
    // copying green or blue would give 0. Only a weighted mixture lies between.
    EXPECT_TRUE(grey.red == grey.green && grey.green == grey.blue && grey.red > 0 && grey.red < 255) << grey;
}

// The server turns pictures grey, and grey pictures back into RGB, and
// makes the charcoal drawing, in its own steps (so that a photo's can stop
// part-way): its bytes are those of ImageMagick's own operations between
// the server's true-colour steps, whatever the picture brings (16-bit
// samples, opacity, a palette, grey already, CMYK, its own gamma and
// primaries), in each format.
TEST(LumexaEffect, StepsOfTheServersOwnGiveImageMagicksBytes) {
    // Applied to the expected picture both before and after ImageMagick's operation. It drops a
    // palette, sets the true colour type, and then converts whatever is still in another colour
    // space to sRGB.
    const auto trueColour = [](Magick::Image& image) {
        image.classType(MagickCore::DirectClass);
        image.type(MagickCore::TrueColorType);
        if (image.colorSpace() != MagickCore::sRGBColorspace)
            image.colorSpace(MagickCore::sRGBColorspace);
    };
    Magick::Image translucent = varied(9, 7);
    // The opacity channel has to be switched on for the fourth value of the colour set below to
    // count.
    translucent.matte(true);
    translucent.modifyImage();
    // With 16-bit samples, 1000, 30000 and 20000 are not multiples of 257, so a path that rounded
    // to eight bits would change them and show up in the comparison.
    translucent.pixelColor(2, 3, Magick::Color(1000, 30000, 65535, 20000));
    Magick::Image grey = varied(8, 8);
    grey.type(MagickCore::GrayscaleType);
    // The copy shares its pixels only until one of the two is changed, so making it grey leaves
    // the coloured translucent picture intact for the inputs below.
    Magick::Image greyTranslucent = translucent;
    greyTranslucent.type(MagickCore::GrayscaleMatteType);
    Magick::Image greyBlocks = blocks(20, 10, 6);
    greyBlocks.type(MagickCore::GrayscaleType);
    Magick::Image withGamma = varied(6, 5);
    withGamma.gamma(1.0);
    Magick::Image cmyk = varied(7, 6);
    cmyk.colorSpace(MagickCore::CMYKColorspace);
    // Both sides of the comparison start from these same encoded bytes, so what JPEG or GIF lost
    // in the encoding is lost to both alike.
    const std::string inputs[] = {
        encode(varied(11, 9), "PNG"), encode(translucent, "PNG"),      encode(grey, "PNG"),
        encode(blocks(20, 10, 6), "GIF"), encode(varied(10, 4), "BMP"), encode(withGamma, "PNG"),
        encode(cmyk, "TIFF"),           encode(varied(16, 16), "JPEG"), encode(translucent, "TIFF"),
        encode(greyTranslucent, "PNG"), encode(greyBlocks, "GIF"),      encode(grey, "JPEG"),
        encode(grey, "TIFF"),           encode(greyBlocks, "BMP"),
    };
    // Grey pictures are made RGB on their way in: a flip shows that alone.
    const std::pair<const char*, std::function<void(Magick::Image&)>> operations[] = {
        {"grayscale", [](Magick::Image& image) { image.type(MagickCore::GrayscaleType); }},
        {"red", [](Magick::Image& image) { image.channel(MagickCore::RedChannel); }},
        {"green", [](Magick::Image& image) { image.channel(MagickCore::GreenChannel); }},
        {"blue", [](Magick::Image& image) { image.channel(MagickCore::BlueChannel); }},
        {"flip", [](Magick::Image& image) { image.flip(); }},
        {"coal", [](Magick::Image& image) { image.charcoal(1.0, 0.5); }},
    };
    // Six operations on fourteen inputs make 84 pairs; the two GIF inputs are left out for "coal",
    // so 82 are compared.
    for (const auto& [operation, imageMagicks] : operations)
        for (const std::string& input : inputs) {
            // Read anew for each pair, since the steps below change the picture in place.
            Magick::Image expected = readLikeTheServer(input);
            SCOPED_TRACE(std::string(operation) + " on " + expected.magick());
            // The drawing's grey levels in a GIF are its writer's to reduce:
            // the drawing itself is compared in the other formats.
            if (std::string_view(operation) == "coal" && expected.magick() == "GIF")
                continue;
            // The order is part of what is tested: true colour first, so that the operation sees
            // plain RGB, and again afterwards, because an operation such as "grayscale" leaves a
            // grey type behind.
            trueColour(expected);
            imageMagicks(expected);
            trueColour(expected);
            // The quality affects the encoded bytes, so it has to be set before the encodings can
            // be compared.
            expected.quality(100);
            const std::string result = effect(input, operation);
            ASSERT_FALSE(isErrorResult(result)) << result;
            // Comparing inside EXPECT_TRUE keeps a mismatch from printing two whole encodings; the
            // trace above tells which pair failed.
            EXPECT_TRUE(comparableEncoding(result) == comparableEncoding(writeLikeTheServer(expected)));
        }
}

// Solarizing inverts the samples above the threshold and leaves the others, so a dark and a light
// pixel show on which side of it each one falls.
TEST(LumexaEffect, SolarizeThresholdIsOnTheEightBitScale) {
    Magick::Image picture = solid(4, 2, "#404040");
    picture.pixelColor(3, 1, Magick::Color("#C0C0C0"));
    const std::string image = encode(picture, "PNG");
    struct Case {
        int32_t threshold;
        Rgb8 dark, light;
    };
    // The samples are 64 and 192. At 127 only the light one is inverted, 255 - 192 = 63 (0x3F); at
    // 200 neither is; at 0 both are, and 255 - 64 = 191 (0xBF). Were 127 taken on the 16-bit
    // scale, it would lie below both samples and invert the dark one too.
    const Case cases[] = {{127, {0x40, 0x40, 0x40}, {0x3F, 0x3F, 0x3F}},
                          {200, {0x40, 0x40, 0x40}, {0xC0, 0xC0, 0xC0}},
                          {0, {0xBF, 0xBF, 0xBF}, {0x3F, 0x3F, 0x3F}}};
    for (const auto& c : cases) {
        std::string result = effect(image, "sun", c.threshold);
        EXPECT_EQ(pixelAt(result, 0, 0), c.dark) << c.threshold;
        EXPECT_EQ(pixelAt(result, 3, 1), c.light) << c.threshold;
    }
}

// These results have no simple expected colours, and "spread" moves pixels at random, so the test
// asks only for a changed picture of the same size.
TEST(LumexaEffect, FilteredEffectsChangeThePictureAndKeepItsSize) {
    const std::string image = encode(varied(12, 10), "PNG");
    struct Case {
        const char* operation;
        int32_t amount1, amount2;
    };
    // "oil" at 20 and "spread" at 100 are the largest amounts accepted;
    // RadiiAndDistancesOutsideTheirRangesAreRefused tries the next value up.
    const Case cases[] = {
        {"oil", 3, 0},       {"coal", 0, 0},    {"shade", 30, 45},  {"emboss", 2, 0},  {"contrast", 1, 0},
        {"contrast", 0, 0},  {"enhance", 0, 0}, {"equalize", 0, 0}, {"median", 4, 0},  {"spread", 3, 0},
        {"normalize", 0, 0}, {"blur", 2, 0},    {"edge", 0, 0},     {"swirl", 180, 0}, {"implode", 1, 0},
        {"implode", -2, 0},  {"oil", 20, 0},    {"spread", 100, 0},
    };
    for (const auto& c : cases) {
        std::string result = effect(image, c.operation, c.amount1, c.amount2);
        ASSERT_FALSE(isErrorResult(result)) << c.operation << " " << c.amount1 << ": " << result;
        EXPECT_EQ(sizeOf(result), std::make_pair(size_t{12}, size_t{10})) << c.operation;
        EXPECT_FALSE(samePixels(result, image)) << c.operation << " " << c.amount1;
    }
    // Sigma is fixed: the second amount plays no part; for "shade" it is the elevation.
    EXPECT_TRUE(samePixels(effect(image, "emboss", 2, 0), effect(image, "emboss", 2, 7)));
    EXPECT_TRUE(samePixels(effect(image, "blur", 2, 0), effect(image, "blur", 2, 7)));
    EXPECT_FALSE(samePixels(effect(image, "shade", 30, 45), effect(image, "shade", 30, 30)));
    // The median runs on one thread and leaves the library's thread limit as it was.
    const auto threads = Magick::ResourceLimits::thread();
    // The picture is ignored here, as only the effect on the thread limit is of interest. That
    // limit is global to ImageMagick, so a changed value would stay in force for later work.
    effect(image, "median", 2);
    EXPECT_EQ(Magick::ResourceLimits::thread(), threads);
    // Any non-zero contrast switch sharpens, -1 included.
    EXPECT_TRUE(samePixels(effect(image, "contrast", -1), effect(image, "contrast", 1)));
}

// The effect "shade" lights in colour and the watermark style "Stamp" in
// grey: they match the converter's "+shade" and "-shade" respectively.
TEST(LumexaEffect, ShadeLightsInColourAndTheStampInGrey) {
    if (convertProgram().empty())
        GTEST_SKIP() << "convert-im6.q16 is not installed: there is nothing to compare the shading with";
    Magick::Image eightBit = varied(24, 16);
    // Eight bits a sample, so that the server and the converter start from the same plain PNG
    // samples.
    eightBit.depth(8);
    const std::string picture = encode(eightBit, "PNG");
    testsupport::TempDir dir;
    const std::string input = dir.file("in.png");
    testsupport::writeFile(input, picture);
    auto shadedByConvert = [&](const char* flag, const char* light) {
        // The name is built from the flag's sign and the light, such as "colour30x45.png" or
        // "grey30x45.png", so the runs do not overwrite each other's output.
        const std::string output = dir.file(std::string(flag[0] == '+' ? "colour" : "grey") + light + ".png");
        // The ASSERT macros return without a value and cannot be used in a lambda that returns
        // samples, hence EXPECT.
        EXPECT_TRUE(runConvert({input, flag, light, output})) << flag << light;
        return rgbSamples(testsupport::readFile(output));
    };

    const std::vector<uint16_t> shade = rgbSamples(effect(picture, "shade", 30, 45));
    EXPECT_EQ(shade, shadedByConvert("+shade", "30x45"));
    // Shows that this picture tells the two kinds of shading apart; without it the equality above
    // could hold for either.
    EXPECT_NE(shade, shadedByConvert("-shade", "30x45"));

    // An opaque mark the size of the cover covers it with its stamp.
    const std::string cover = png(24, 16, "white");
    // The mark is the same 24x16 picture as above, and the cover has its size, so each pixel of
    // the result comes from the stamp and can be compared with a plain shading.
    const std::string stamped = call("imh04", {sv(cover), sv(picture), std::string_view(), std::string_view(),
                                               length(cover), length(picture), 0, 0, 5, 0, 0, 0});
    ASSERT_FALSE(isErrorResult(stamped)) << stamped;
    // The stamp has its own fixed light, 30x30, where the effect above was given 30x45.
    EXPECT_EQ(rgbSamples(stamped), shadedByConvert("-shade", "30x30"));
    EXPECT_NE(rgbSamples(stamped), shadedByConvert("+shade", "30x30"));
}

TEST(LumexaEffect, RadiiAndDistancesOutsideTheirRangesAreRefused) {
    const std::string image = png(6, 6);
    struct Case {
        const char* operation;
        int32_t amount1;
    };
    // Each operation is tried one below and one above its range: 0 to 20 for "oil" and "median", 0
    // to 100 for "emboss", "blur" and "spread".
    const Case cases[] = {{"oil", -1},     {"oil", 21},  {"median", -1}, {"median", 21}, {"emboss", -1},
                          {"emboss", 101}, {"blur", -1}, {"blur", 101},  {"spread", -1}, {"spread", 101}};
    for (const auto& c : cases) {
        std::string result = effect(image, c.operation, c.amount1);
        EXPECT_TRUE(isErrorResult(result)) << c.operation << " " << c.amount1;
    }
    EXPECT_EQ(effect(image, "oil", -1), "|_error_|Oil radius -1 is outside 0 to 20");
    // The length given matches the five bytes, so the refusal is due to their not being a picture.
    EXPECT_TRUE(isErrorResult(call("imh15", {5, std::string_view("junk!"), std::string_view("flip"), 0, 0})));
}

// ImageMagick's implode overflows its pixel positions for large factors and
// then gives no picture (which failed later as "no decode delegate"), or an
// "invalid pixel" error for the largest: every factor gives a picture,
// imploded where the library can, else as it was (as convert writes it).
TEST(LumexaEffect, EveryImplodeFactorGivesAPicture) {
    const std::string image = encode(varied(40, 30), "PNG");
    // No operation is called "none", so the picture is only decoded and encoded again. This is the
    // baseline for the factors that cannot be applied.
    const std::string unchanged = effect(image, "none");
    ASSERT_FALSE(isErrorResult(unchanged)) << unchanged;
    struct Case {
        int32_t factor;
        bool imploded;
    };
    // Only large positive factors fall back to the unchanged picture: 10 still implodes and 30
    // does not, while negative ones work down to INT32_MIN. The exact turning point between 10 and
    // 30 is not pinned down.
    const Case cases[] = {{1, true},   {-2, true},  {10, true},   {-100, true},       {INT32_MIN, true},
                          {30, false}, {50, false}, {100, false}, {1'000'000, false}, {INT32_MAX, false}};
    for (const auto& c : cases) {
        const std::string result = effect(image, "implode", c.factor);
        ASSERT_FALSE(isErrorResult(result)) << c.factor << ": " << result;
        EXPECT_EQ(sizeOf(result), std::make_pair(size_t{40}, size_t{30})) << c.factor;
        EXPECT_EQ(!samePixels(result, unchanged), c.imploded) << c.factor;
    }
}

TEST(LumexaEffects, ResizeThenEachSwitchedEffect) {
    const std::string image = quadrants(8, 6);
    struct Case {
        int32_t mode, width, height;
        size_t expectedWidth, expectedHeight;
    };
    // Modes 0, 1 and 2 take the size exactly as given: 10x5 does not keep the 8:6 proportions. The
    // other modes leave 8x6 and ignore the width and height, even when these are 0.
    const Case sizes[] = {{0, 16, 12, 16, 12}, {1, 10, 5, 10, 5}, {2, 4, 3, 4, 3},
                          {10, 4, 4, 8, 6},    {3, 4, 4, 8, 6},   {-1, 0, 0, 8, 6}}; // no fit modes here
    for (const auto& c : sizes)
        EXPECT_EQ(sizeOf(effects(image, c.mode, c.width, c.height, 0, 0, 0, 0)),
                  std::make_pair(c.expectedWidth, c.expectedHeight))
            << c.mode;

    const std::string plain = effects(image, 2, 16, 12, 0, 0, 0, 0);
    EXPECT_EQ(pixelAt(plain, 0, 0), kRed);
    // Enlarged to 16x12, the red quadrant covers columns 0 to 7 and rows 0 to 5, so (4, 4) lies
    // away from the borders, where resizing blends colours.
    EXPECT_EQ(pixelAt(effects(image, 2, 16, 12, 0, 0, 1, 0), 4, 4), (Rgb8{0, 255, 255}));
    // Only the value 1 switches a step on.
    EXPECT_TRUE(samePixels(effects(image, 2, 16, 12, 2, 2, 2, 2), plain));
    const std::string colours = encode(varied(16, 12), "PNG");
    // Mode 3 does not resize, so any difference from this baseline comes from the switched step
    // alone.
    const std::string unswitched = effects(colours, 3, 0, 0, 0, 0, 0, 0);
    EXPECT_FALSE(samePixels(effects(colours, 3, 0, 0, 1, 0, 0, 0), unswitched));
    EXPECT_FALSE(samePixels(effects(colours, 3, 0, 0, 0, 1, 0, 0), unswitched));
    // Raised edges are lighter at the top, sunken ones darker; the middle stays.
    const std::string grey = png(16, 12, "#808080");
    std::string raised = effects(grey, 3, 0, 0, 0, 0, 0, 1, 2, 1);
    std::string sunken = effects(grey, 3, 0, 0, 0, 0, 0, 1, 2, 0);
    // With an edge of 2, row 1 is the last row of the top edge, while (8, 6) below is clear of all
    // four edges.
    EXPECT_GT(brightness(pixelAt(raised, 8, 1)), brightness({0x80, 0x80, 0x80}));
    EXPECT_LT(brightness(pixelAt(sunken, 8, 1)), brightness({0x80, 0x80, 0x80}));
    EXPECT_EQ(pixelAt(raised, 8, 6), (Rgb8{0x80, 0x80, 0x80}));

    // A zero width is refused in a mode that resizes, though mode 3 accepts it above.
    EXPECT_TRUE(isErrorResult(effects(image, 0, 0, 10, 0, 0, 0, 0)));
    EXPECT_TRUE(isErrorResult(effects(image, 1, 20000, 10, 0, 0, 0, 0)));
    EXPECT_TRUE(isErrorResult(effects(grey, 3, 0, 0, 0, 0, 0, 1, 101)));
    EXPECT_TRUE(isErrorResult(effects(grey, 3, 0, 0, 0, 0, 0, 1, -1)));
    // On a height of 12, a top and a bottom edge of 8 would need 16 rows.
    EXPECT_TRUE(isErrorResult(effects(grey, 3, 0, 0, 0, 0, 0, 1, 8))); // wider than half the picture
}

TEST(LumexaAdjust, ColouringModulatingRaising) {
    const std::string image = png(20, 10, "#204060");
    struct Case {
        const char* operation;
        const char* argText;
        double value1, value2, value3;
        size_t x, y;
        Rgb8 expected;
        int tolerance;
    };
    // "Colorize" takes one percentage per channel: 100, 0, 0 moves only red to 0xC0. "colorize"
    // uses the first value for all three: halfway from 0x20 to 0xFF is 143.5, within 1 of 0x90.
    // For "modulate", 100 means unchanged, and a first value of 0 gives black.
    const Case cases[] = {
        {"Colorize", "#C0C0C0", 100, 0, 0, 5, 5, {0xC0, 0x40, 0x60}, 0},
        {"Colorize", "#C0C0C0", 100.9, 0.5, 0, 5, 5, {0xC0, 0x40, 0x60}, 0}, // percentages truncated
        {"colorize", "#FFFFFF", 50, 0, 0, 5, 5, {0x90, 0xA0, 0xB0}, 1},
        {"modulate", "", 100, 100, 100, 5, 5, {0x20, 0x40, 0x60}, 1},
        {"modulate", "", 0, 100, 100, 5, 5, {0, 0, 0}, 0},
        {"raise", "", 4.9, 4.9, 1, 4, 5, {0x20, 0x40, 0x60}, 0}, // an edge of 4: the fifth column stays
        {"Modulate", "", 0, 0, 0, 5, 5, {0x20, 0x40, 0x60}, 0},  // no such operation
    };
    for (const auto& c : cases) {
        std::string result = adjust(image, c.operation, c.argText, c.value1, c.value2, c.value3);
        ASSERT_FALSE(isErrorResult(result)) << c.operation << ": " << result;
        EXPECT_TRUE(near(pixelAt(result, c.x, c.y), c.expected, c.tolerance))
            << c.operation << " " << c.value1 << ": " << pixelAt(result, c.x, c.y);
    }
    const Rgb8 original{0x20, 0x40, 0x60};
    // Column 3 is the last one inside an edge of 4, the counterpart of the unchanged column 4 in
    // the table. The third value chooses raised (1) or sunken (0).
    std::string raised = adjust(image, "raise", "", 4.9, 4.9, 1);
    std::string sunken = adjust(image, "raise", "", 4.9, 4.9, 0);
    EXPECT_GT(brightness(pixelAt(raised, 3, 5)), brightness(original));
    EXPECT_LT(brightness(pixelAt(sunken, 3, 5)), brightness(original));
}

TEST(LumexaAdjust, CropTakesOnlyPlainGeometry) {
    const std::string image = quadrants(8, 6);
    // Takes columns 3 to 5 and rows 2 to 3. Its (0, 0) is the source's (3, 2), still red, and its
    // (1, 1) is (4, 3), the first white pixel.
    std::string cropped = adjust(image, "crop", "3x2+3+2", 0);
    ASSERT_FALSE(isErrorResult(cropped)) << cropped;
    EXPECT_EQ(sizeOf(cropped), std::make_pair(size_t{3}, size_t{2}));
    EXPECT_EQ(pixelAt(cropped, 0, 0), kRed);
    EXPECT_EQ(pixelAt(cropped, 1, 1), kWhite);
    EXPECT_EQ(decode(cropped).page().xOff(), 0); // the virtual canvas is gone

    // Each string departs from WIDTHxHEIGHT+X+Y in one way or another: missing offsets, a percent
    // sign, a trailing flag, space or newline, a negative or zero size, a negative offset, a
    // number too large for 32 bits, a capital X, or ImageMagick's "@" form for reading from a
    // file.
    for (const char* geometry : {"3x2", "50%x20+1+1", "3x2+1+1!", "-3x2+1+1", "0x2+1+1", "3x2-1+1", "", "3x2+1+1 ",
                                 "3x2+1+1\n", "9999999999x2+1+1", "3X2+1+1", "@file"})
        EXPECT_TRUE(isErrorResult(adjust(image, "crop", geometry, 0))) << geometry;
    // The form is right this time, but the offset lies beyond the 8x6 picture, so nothing would be
    // left to return.
    EXPECT_TRUE(isErrorResult(adjust(image, "crop", "3x2+100+100", 0))); // outside the picture
}

TEST(LumexaAdjust, ValuesOutsideTheirRangesAreRefused) {
    const std::string image = png(20, 10, "#204060");
    // NaN compares false with both ends of a range, so a check that merely asks whether a value is
    // too small or too large lets it through; it needs cases of its own.
    const double nan = std::nan(""), inf = INFINITY;
    struct Case {
        const char* operation;
        const char* argText;
        double value1, value2, value3;
    };
    // 1e12 would not fit a 32-bit integer, so it has to be refused before it is truncated. The
    // "crop" row has a valid geometry and a NaN in a value that cropping has no use for: it is
    // refused all the same.
    const Case cases[] = {
        {"Colorize", "#FFFFFF", 101, 0, 0},
        {"Colorize", "#FFFFFF", 0, -1, 0},
        {"colorize", "#FFFFFF", 1e12, 0, 0},
        {"modulate", "", 100, 100, 101},
        {"modulate", "", -1, 100, 100},
        {"raise", "", 101, 1, 1},
        {"raise", "", 1, -1, 1},
        {"raise", "", nan, 1, 1},
        {"modulate", "", 100, inf, 100},
        {"crop", "3x2+1+1", 0, 0, nan},
        {"Colorize", "nocolour", 10, 10, 10},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(isErrorResult(adjust(image, c.operation, c.argText, c.value1, c.value2, c.value3)))
            << c.operation << " " << c.argText << " " << c.value1 << " " << c.value2 << " " << c.value3;
    std::string badColour = adjust(image, "Colorize", "nocolour", 10, 10, 10);
    // The message has to quote the colour, so that the caller can see which argument was wrong.
    EXPECT_NE(badColour.find("nocolour"), std::string::npos) << badColour;
}
