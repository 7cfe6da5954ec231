// Resizing, borders and thumbnails: imh08, imh09, imh03.
#include "imageserver/tests/LumexaFixture.h"

#include <gtest/gtest.h>

using namespace lumexatest;

namespace {

// Left half red, right half blue.
std::string halves(size_t width, size_t height, const std::string& format = "PNG") {
    Magick::Image image = solid(width, height, "red");
    image.modifyImage();
    // Blue starts at width / 2, so halves(2, 1) is one red pixel beside one blue one; an odd width
    // would give blue the extra column.
    for (size_t y = 0; y < height; ++y)
        for (size_t x = width / 2; x < width; ++x)
            image.pixelColor(x, y, Magick::Color("blue"));
    return encode(image, format);
}

// Takes width before height, whereas imh08 wants the height first and the width last; tests should
// go through here to keep the two apart.
std::string resize(const std::string& image, int32_t mode, int32_t width, int32_t height) {
    return call("imh08", {height, length(image), sv(image), mode, width});
}

// The defaults fit the picture into 20x20 and add nothing else. A captionSpace of -1 means no
// canvas, 0 a canvas the size of the box, and more adds that many rows to it.
struct Thumbnail {
    const std::string* image;
    int32_t captionSpace = -1;
    int32_t borderSize = 0;
    int32_t frameSize = 0;
    int32_t maxWidth = 20;
    int32_t maxHeight = 20;
    const char* canvasColor = "#00FF00";
    const char* borderColor = "#FFFFFF";
    const char* frameColor = "#806040";
    std::string overlay{};
    // Unlike in Mark, this is not taken from the overlay: a test that sets overlay alone sends
    // length 0.
    int32_t overlayLength = 0;
};

std::string thumbnail(const Thumbnail& t) {
    return call("imh03", {sv(*t.image), length(*t.image), sv(t.overlay), t.overlayLength, t.captionSpace,
                          std::string_view(t.canvasColor), t.borderSize, std::string_view(t.borderColor), t.frameSize,
                          std::string_view(t.frameColor), 1, 0, t.maxWidth, t.maxHeight});
}

} // namespace

TEST(LumexaResize, ModesGiveExactOrFittedSizes) {
    const std::string wide = halves(40, 20);
    const std::string small = halves(20, 10);
    const std::string tall = png(1, 100);
    struct Case {
        const std::string* image;
        int32_t mode, width, height;
        size_t expectedWidth, expectedHeight;
    };
    // Modes 10 to 12 keep the proportions: 40x20 into 10x10 scales by min(10/40, 10/20) = 1/4 to
    // 10x5, and 20x10 into 100x100 grows by 5 to 100x50. Modes 0 to 2 take the sizes as given,
    // even when that distorts the picture.
    const Case cases[] = {
        {&wide, 10, 10, 10, 10, 5},
        {&wide, 11, 10, 10, 10, 5},
        {&wide, 12, 10, 10, 10, 5},
        {&wide, 0, 10, 10, 10, 10},
        {&wide, 1, 10, 10, 10, 10},
        {&wide, 2, 7, 30, 7, 30},
        {&small, 10, 100, 100, 100, 50},
        {&small, 11, 100, 100, 100, 50},
        {&small, 12, 100, 100, 100, 50},
        // No resampler: the picture keeps its size, whatever the sizes say.
        {&wide, 3, 10, 10, 40, 20},
        {&wide, 13, 10, 10, 40, 20},
        {&wide, -1, 10, 10, 40, 20},
        {&wide, 25, 0, -5, 40, 20},
        // Only the fitted result counts against the limits, not the box.
        {&tall, 10, 2000000000, 100, 1, 100},
    };
    for (const auto& c : cases) {
        std::string result = resize(*c.image, c.mode, c.width, c.height);
        ASSERT_FALSE(isErrorResult(result)) << c.mode << ": " << result;
        EXPECT_EQ(sizeOf(result), std::make_pair(c.expectedWidth, c.expectedHeight))
            << "mode " << c.mode << " " << c.width << "x" << c.height;
    }
}

TEST(LumexaResize, ScaleAndSampleRepeatPixelsSmoothFilters) {
    const std::string image = halves(2, 1);
    // Doubling two pixels gives columns 0 and 1 red, 2 and 3 blue. The probes at 1 and 2 sit on
    // either side of the edge, where blending would show first.
    for (int32_t mode : {0, 2}) {
        std::string result = resize(image, mode, 4, 2);
        EXPECT_EQ(pixelAt(result, 1, 0), kRed) << mode;
        EXPECT_EQ(pixelAt(result, 2, 1), kBlue) << mode;
    }
    // From 2 to 8 columns the edge falls at x = 4, so a smoothing filter must leave both red and
    // blue there, while the far left stays close to red.
    std::string smooth = resize(image, 1, 8, 2);
    EXPECT_TRUE(near(pixelAt(smooth, 0, 0), kRed, 40)) << pixelAt(smooth, 0, 0);
    Rgb8 middle = pixelAt(smooth, 4, 0);
    EXPECT_GT(middle.red, 40) << middle;
    EXPECT_GT(middle.blue, 40) << middle;

    // Re-encoded at quality 100 in the picture's own format.
    const std::string jpeg = encode(solid(16, 8, "#808080"), "JPEG");
    // Mode 3 does not resample, so this shows that the picture is encoded again even when its size
    // stays the same.
    Magick::Image unresized = decode(resize(jpeg, 3, 4, 4));
    EXPECT_EQ(unresized.magick(), "JPEG");
    EXPECT_EQ(unresized.quality(), 100u);
}

TEST(LumexaResize, SizesOfZeroOrBeyondTheLimitsAreRefused) {
    const std::string image = halves(20, 10);
    struct Case {
        int32_t mode, width, height;
    };
    const Case cases[] = {
        {0, 0, 10},           {1, 10, 0},     {2, -1, 10},    {10, 0, 0},
        {11, 10, -10},        {0, 16001, 10}, {2, 10, 16001}, {1, 8000, 8000}, // 64 million pixels
        {10, 100000, 100000},                                                  // fits as 100000x50000
    };
    for (const auto& c : cases) {
        std::string result = resize(image, c.mode, c.width, c.height);
        EXPECT_TRUE(isErrorResult(result)) << c.mode << " " << c.width << "x" << c.height;
    }
    // The message gives width before height, the reverse of the order in which imh08 receives
    // them.
    EXPECT_EQ(resize(image, 0, 0, 10), "|_error_|Size 0x10 is not a picture size");
    // Called directly because the sizes and the length of 5 are all valid here, which leaves the
    // undecodable bytes as the only reason to refuse.
    EXPECT_TRUE(isErrorResult(call("imh08", {10, 5, std::string_view("junk!"), 0, 10})));
}

TEST(LumexaBorder, AddsColouredMarginsOnEachSide) {
    const std::string image = png(5, 4, "#204060");
    struct Case {
        const char* color;
        int32_t width, height;
        size_t expectedWidth, expectedHeight;
    };
    // Each margin is added on both sides: 5 + 2 * 2 = 9 wide and 4 + 2 * 3 = 10 high.
    const Case cases[] = {{"#0000FF", 2, 3, 9, 10}, {"blue", 1, 0, 7, 4}, {"#0000FF", 0, 0, 5, 4}};
    for (const auto& c : cases) {
        std::string result = call("imh09", {std::string_view(c.color), length(image), c.width, c.height, sv(image)});
        ASSERT_FALSE(isErrorResult(result)) << result;
        EXPECT_EQ(sizeOf(result), std::make_pair(c.expectedWidth, c.expectedHeight));
        // One margin above 0 is enough to put the corner in the border. With both at 0 the corner
        // is the picture's own pixel.
        EXPECT_EQ(pixelAt(result, 0, 0), c.width || c.height ? kBlue : (Rgb8{0x20, 0x40, 0x60}));
        // The margins are also the offset of the picture's first pixel, so this point must still
        // have its colour.
        EXPECT_EQ(pixelAt(result, c.width, c.height), (Rgb8{0x20, 0x40, 0x60}));
    }
    // Each pair has one bad margin beside an acceptable one, so width and height are shown to be
    // checked separately.
    for (auto [width, height] : {std::pair{-1, 0}, {0, -1}, {1001, 1}, {1, 1001}})
        EXPECT_TRUE(isErrorResult(call("imh09", {std::string_view("blue"), length(image), width, height, sv(image)})))
            << width << "x" << height;
    std::string badColour = call("imh09", {std::string_view("nocolour"), length(image), 1, 1, sv(image)});
    EXPECT_TRUE(isErrorResult(badColour));
    EXPECT_NE(badColour.find("nocolour"), std::string::npos) << badColour;
}

TEST(LumexaThumbnail, SizesFollowCanvasBorderAndFrame) {
    const std::string wide = halves(40, 20);
    const std::string small = png(5, 5);
    struct Case {
        Thumbnail t;
        size_t width, height;
    };
    // The picture fits as 20x10, and the canvas with 12 caption rows is 20x32. Border and frame
    // count on both sides: 20 + 2 * (3 + 10) = 46 and 32 + 26 = 58. The small picture grows by
    // min(20/5, 30/5) = 4 to 20x20.
    const Case cases[] = {
        {{.image = &wide}, 20, 10},                     // fitted only
        {{.image = &wide, .captionSpace = 0}, 20, 20},  // canvas of the box
        {{.image = &wide, .captionSpace = 12}, 20, 32}, // with caption rows
        {{.image = &wide, .borderSize = 3}, 26, 16},    // no canvas: fitted size plus margins
        {{.image = &wide, .captionSpace = 12, .borderSize = 3, .frameSize = 10}, 46, 58},
        {{.image = &wide, .borderSize = -4, .frameSize = 0}, 20, 10}, // margins count only above 0
        {{.image = &small, .maxWidth = 20, .maxHeight = 30}, 20, 20}, // enlarged to fit
    };
    for (const auto& c : cases) {
        std::string result = thumbnail(c.t);
        ASSERT_FALSE(isErrorResult(result)) << result;
        EXPECT_EQ(sizeOf(result), std::make_pair(c.width, c.height))
            << c.t.captionSpace << " " << c.t.borderSize << " " << c.t.frameSize;
    }
}

TEST(LumexaThumbnail, PictureIsCentredOnTheCanvasInsideBorderAndFrame) {
    const std::string image = png(40, 20, "#0000FF");
    const Rgb8 canvas{0, 255, 0}, border = kWhite, frame{0x80, 0x60, 0x40};
    std::string result = thumbnail({.image = &image, .captionSpace = 12, .borderSize = 3, .frameSize = 10});
    ASSERT_FALSE(isErrorResult(result)) << result;
    // Frame 10 (bevels of 2), border 3, then the 20x32 canvas from (13,13).
    struct Probe {
        size_t x, y;
        Rgb8 expected;
    };
    // Canvas row 10 is blue only because the picture is centred in the 20x20 box, on rows 5 to 14.
    // Centred over all 32 rows it would start at row 11. Row 25 lies in the caption space and
    // stays canvas.
    const Probe probes[] = {
        {5, 29, frame},
        {2, 29, frame},
        {7, 29, frame},
        {11, 29, border},
        {13 + 10, 13 + 2, canvas},
        {13 + 10, 13 + 10, kBlue},
        {13 + 10, 13 + 25, canvas},
    };
    for (const auto& p : probes)
        EXPECT_TRUE(near(pixelAt(result, p.x, p.y), p.expected, 1))
            << p.x << "," << p.y << ": " << pixelAt(result, p.x, p.y);
    // Bevels are 2 pixels wide: shaded, not the frame colour.
    for (size_t x : {0, 1, 8, 9})
        EXPECT_FALSE(near(pixelAt(result, x, 29), frame, 1)) << x;

    // A frame of 3 has bevels of 0: all of it is the frame colour.
    std::string thin = thumbnail({.image = &image, .frameSize = 3});
    for (size_t x : {0, 1, 2})
        EXPECT_EQ(pixelAt(thin, x, 8), frame) << x;
}

TEST(LumexaThumbnail, OverlayAndProfiles) {
    Magick::Image withProfile = solid(20, 10, "#0000FF");
    withProfile.iccColorProfile(iccProfile(560));
    const std::string image = encode(withProfile, "JPEG");
    // Makes sure the JPEG really carries a profile; without this, the later check that the
    // thumbnail has none could pass for the wrong reason.
    ASSERT_GT(decode(image).iccColorProfile().length(), 0u);

    const std::string overlay = png(5, 5, "#FF0000");
    std::string overlaid = thumbnail({.image = &image, .overlay = overlay, .overlayLength = length(overlay)});
    ASSERT_FALSE(isErrorResult(overlaid)) << overlaid;
    // The 20x10 picture already fits the box at its own size, so the 5x5 overlay covers x and y 0
    // to 4 only. The tolerance of 8 allows for JPEG loss.
    EXPECT_TRUE(near(pixelAt(overlaid, 2, 2), kRed, 8)) << pixelAt(overlaid, 2, 2);
    EXPECT_TRUE(near(pixelAt(overlaid, 12, 5), kBlue, 8)) << pixelAt(overlaid, 12, 5);
    EXPECT_EQ(decode(overlaid).iccColorProfile().length(), 0u);
    EXPECT_EQ(decode(overlaid).magick(), "JPEG");

    // An overlay of length 1 is ignored, whatever it holds.
    std::string ignored = thumbnail({.image = &image, .overlay = "x", .overlayLength = 1});
    EXPECT_TRUE(near(pixelAt(ignored, 2, 2), kBlue, 8)) << pixelAt(ignored, 2, 2);
    // Length 4 matches the bytes, so this overlay is decoded, and its failure ends the call
    // instead of being skipped.
    EXPECT_TRUE(isErrorResult(thumbnail({.image = &image, .overlay = "junk", .overlayLength = 4})));
}

TEST(LumexaThumbnail, BadSizesAndColoursAreRefused) {
    const std::string image = png(40, 20);
    // Each bad colour comes with the setting that puts it to use: a canvas, a border of 2 or a
    // frame of 2. Without that the colour would not be looked up and no error would come.
    const Thumbnail cases[] = {
        {.image = &image, .maxWidth = 0},
        {.image = &image, .maxHeight = -1},
        {.image = &image, .borderSize = 1001},
        {.image = &image, .frameSize = 1001},
        {.image = &image, .captionSpace = 0, .maxWidth = 15000, .maxHeight = 15000}, // canvas beyond the limits
        {.image = &image, .captionSpace = 2000000000},                               // no wrap in the sum
        {.image = &image, .captionSpace = 0, .canvasColor = "nocolour"},
        {.image = &image, .borderSize = 2, .borderColor = "nocolour"},
        {.image = &image, .frameSize = 2, .frameColor = "nocolour"},
    };
    for (const auto& t : cases) {
        std::string result = thumbnail(t);
        EXPECT_TRUE(isErrorResult(result)) << t.maxWidth << "x" << t.maxHeight << " " << t.captionSpace << " "
                                           << t.borderSize << " " << t.frameSize << ": " << result.substr(0, 60);
    }
    // Colours are only looked up where they are used.
    EXPECT_FALSE(isErrorResult(thumbnail({.image = &image, .canvasColor = "nocolour", .borderColor = "nocolour"})));
}
