/*
 * Drives the gradient rendering functions against a recording image server and compares the text
 * of the calls it received. Each answer is a numbered picture, so the call text also shows which
 * result was passed on to which later call. The table rows run through one parameterised test, and
 * separate tests cover a chain cut short by an error, the crop size, the pattern picture and the
 * conversion between grid and image. The table's last row is reused by the error test, so its
 * place and its number of calls matter.
 */
#include "widgets/GradientRender.h"

#include "core/services/ImageServer.h"
#include "widgets/tests/GradientTestSupport.h"

#include <gtest/gtest.h>
#include <memory>

using gradienttest::recordingServer;

namespace {

using Calls = std::vector<std::string>;

constexpr int32_t Width = 300;
constexpr int32_t Height = 400;

struct ChainCase {
    const char* name;
    GradientEffects effects;
    Calls calls;
};

// Starts from default settings and lets the callback change only what a row is about, so untouched
// fields keep their defaults, such as the 8 in the edge size place.
GradientEffects with(auto&& set) {
    GradientEffects effects;
    set(effects);
    return effects;
}

// In the call text @in is the picture passed in and @n is the answer to call n. The imh16
// arguments are height, length, picture, 1 and width, then the swirl switch and angle, two
// switches for implode and negate, the edge switch, the edge size and a final 1 for EdgeStyle 2.
// For a height of 400 the crop is 400 - 8 = 392 square at offset 4, and imh08 then stretches the
// result back to 300 by 400.
const ChainCase chainCases[] = {
    {"NoEffects", {}, {"imh07(100, len, BMP, @in)", "imh16(400, len, @1, 1, 300, 0, 0, 0, 0, 0, 8, 0)"}},
    {"MirrorsBeforeTheStretch",
     with([](auto& e) { e.Flip = e.Flop = true; }),
     {"imh07(100, len, BMP, @in)", "imh15(len, @1, flip, 0, 0)", "imh15(len, @2, flop, 0, 0)",
      "imh16(400, len, @3, 1, 300, 0, 0, 0, 0, 0, 8, 0)"}},
    {"SwirlCropsASquareFromTheHeight",
     with([](auto& e) { e.Swirl = 30; }),
     {"imh07(100, len, BMP, @in)", "imh16(400, len, @1, 1, 300, 1, 30, 0, 0, 0, 8, 0)",
      "imh19(len, @2, crop, 392x392+4+4, 0, 0, 0)", "imh08(400, len, @3, 1, 300)"}},
    {"ImplodeNegateAndARaisedEdge",
     with([](auto& e) { e.Implode = e.Negate = true, e.EdgeStyle = 2, e.EdgeSize = 5; }),
     {"imh07(100, len, BMP, @in)", "imh16(400, len, @1, 1, 300, 0, 0, 1, 1, 1, 5, 1)",
      "imh19(len, @2, crop, 392x392+4+4, 0, 0, 0)", "imh08(400, len, @3, 1, 300)"}},
    {"AnyOtherEdgeStyleIsSunken",
     with([](auto& e) { e.EdgeStyle = 7; }),
     {"imh07(100, len, BMP, @in)", "imh16(400, len, @1, 1, 300, 0, 0, 0, 0, 1, 8, 0)"}},
    {"EmbossAlsoCrops",
     with([](auto& e) { e.Emboss = 2; }),
     {"imh07(100, len, BMP, @in)", "imh16(400, len, @1, 1, 300, 0, 0, 0, 0, 0, 8, 0)", "imh15(len, @2, emboss, 2, 0)",
      "imh19(len, @3, crop, 392x392+4+4, 0, 0, 0)", "imh08(400, len, @4, 1, 300)"}},
    {"NegativeOilAndSolarizeAreOff",
     with([](auto& e) { e.OilPaint = -3, e.Solarize = -1; }),
     {"imh07(100, len, BMP, @in)", "imh16(400, len, @1, 1, 300, 0, 0, 0, 0, 0, 8, 0)"}},
    {"RotationIsStretchedBack",
     with([](auto& e) { e.Rotate = 45; }),
     {"imh07(100, len, BMP, @in)", "imh16(400, len, @1, 1, 300, 0, 0, 0, 0, 0, 8, 0)", "imh15(len, @2, rotate, 45, 0)",
      "imh08(400, len, @3, 1, 300)"}},
    {"EveryEffectInTheFixedOrder",
     with([](auto& e) {
         // This row must stay last and make 13 calls, because the error test takes it by position
         // and fails each call in turn. Solarize is 5 here but the expected sun call carries 8,
         // and shade gets a second amount of 45.
         e.Flip = e.Flop = e.Implode = e.Negate = e.Charcoal = true;
         e.Swirl = -90, e.EdgeStyle = 1, e.EdgeSize = 3, e.Emboss = 1, e.OilPaint = 4, e.Solarize = 5;
         e.Shade = 120, e.Rotate = -30;
     }),
     {"imh07(100, len, BMP, @in)", "imh15(len, @1, flip, 0, 0)", "imh15(len, @2, flop, 0, 0)",
      "imh16(400, len, @3, 1, 300, 1, -90, 1, 1, 1, 3, 0)", "imh15(len, @4, emboss, 1, 0)",
      "imh19(len, @5, crop, 392x392+4+4, 0, 0, 0)", "imh08(400, len, @6, 1, 300)", "imh15(len, @7, coal, 1, 0)",
      "imh15(len, @8, oil, 4, 0)", "imh15(len, @9, sun, 8, 0)", "imh15(len, @10, shade, 120, 45)",
      "imh15(len, @11, rotate, -30, 0)", "imh08(400, len, @12, 1, 300)"}},
};

// Rows run as Settings/GradientChain, so the plain tests that share the name form a suite of their
// own.
class GradientChain : public testing::TestWithParam<ChainCase> {};

TEST_P(GradientChain, CallsTheServerInTheFixedOrderOnEachResult) {
    auto fake = recordingServer();
    core::ImageServer server(fake);
    const std::optional<std::string> image =
        RenderGradientImage(server, "grid image", GetParam().effects, Width, Height);
    EXPECT_EQ(fake->described(), GetParam().calls);
    ASSERT_TRUE(image);
    EXPECT_EQ(*image, fake->answers.back());
    EXPECT_EQ(fake->imageOf(1), "grid image");
}

// The row's name becomes part of the test name, which GoogleTest requires to be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Settings, GradientChain, testing::ValuesIn(chainCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GradientChain, TheFirstErrorResultEndsTheChain) {
    const GradientEffects everything = chainCases[std::size(chainCases) - 1].effects;
    // The failing call is itself recorded, so an error at call 5 must leave exactly five calls and
    // no image.
    for (size_t failing = 1; failing <= 13; ++failing) {
        auto fake = recordingServer();
        fake->failingCall = failing;
        core::ImageServer server(fake);
        EXPECT_FALSE(RenderGradientImage(server, "grid", everything, Width, Height)) << failing;
        EXPECT_EQ(fake->calls.size(), failing);
    }
}

// With a width of 500 and a height of 100 the side is 100 - 8 = 92. A side taken from the width
// would give 492.
TEST(GradientChain, TheCropSideComesFromTheHeightAlone) {
    auto fake = recordingServer();
    core::ImageServer server(fake);
    RenderGradientImage(server, "grid", with([](auto& e) { e.Implode = true; }), 500, 100);
    ASSERT_EQ(fake->calls.size(), 4u);
    EXPECT_EQ(fake->described()[2], "imh19(len, @2, crop, 92x92+4+4, 0, 0, 0)");
}

// The height 2 is passed first and the width 4 last. In the second half call 2 fails, so the flop
// must not be sent and no image comes back.
TEST(PatternImageFromPicture, StretchesTurnsAndMirrors) {
    auto fake = recordingServer();
    core::ImageServer server(fake);
    const std::optional<std::string> image = PatternImageFromPicture(server, "picture", 4, 2);
    EXPECT_EQ(fake->described(),
              (Calls{"imh08(2, len, @in, 1, 4)", "imh15(len, @1, rotate, 180, 0)", "imh15(len, @2, flop, 0, 0)"}));
    ASSERT_TRUE(image);
    EXPECT_EQ(*image, fake->answers.back());

    auto failing = recordingServer();
    failing->failingCall = 2;
    core::ImageServer failingServer(failing);
    EXPECT_FALSE(PatternImageFromPicture(failingServer, "picture", 4, 2));
    EXPECT_EQ(failing->calls.size(), 2u);
}

// Grid colours hold red in the lowest byte, while QRgb holds it above green and blue. So 0x0000FF
// becomes qRgb(255, 0, 0), and 0x123456 has red 0x56 and blue 0x12. Cell (0, 1) is left unset and
// must come out black.
TEST(GridImage, OnePixelPerCellAndBack) {
    GradientGrid grid;
    grid.setHeight(2);
    grid.setColor(0, 0, 0x0000FF);
    grid.setColor(1, 0, 0x00FF00);
    grid.setColor(1, 1, 0x123456);
    const QImage image = GridImage(grid);
    ASSERT_EQ(image.size(), QSize(2, 2));
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(1, 0), qRgb(0, 255, 0));
    EXPECT_EQ(image.pixel(0, 1), qRgb(0, 0, 0));
    EXPECT_EQ(PixelColor(image, 1, 1), 0x123456);
}

} // namespace
