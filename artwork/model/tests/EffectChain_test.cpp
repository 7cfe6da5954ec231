// The effect chain: the art work's size, the calls the settings choose, and
// their run on one server.
#include "artwork/model/EffectChain.h"

#include "testsupport/RecordingImageServer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

using artwork::EffectSettings;
using testing::ElementsAre;
using testing::IsEmpty;
using Strings = std::vector<std::string>;

namespace {

// A 480-pixel square art work works at 320.16 pixels a side.
const artwork::WorkingSize Square = artwork::WorkingSizeOf(480, 480);

// The calls a run of the settings makes, as the recording server describes
// them (each image argument "@n" for the answer of call n).
Strings runCalls(const EffectSettings& settings, artwork::WorkingSize working = Square) {
    // Shared with the server, so that the calls can be read here after the run. Giving each answer
    // its own number is what lets the description say which call's picture was passed on.
    auto recorder = std::make_shared<testsupport::RecordingImageServer>();
    recorder->respond = testsupport::numberedPicture;
    core::ImageServer server(recorder);
    int progress = 0;
    const auto result =
        artwork::RunEffects(server, artwork::PlanEffects(settings, working), "input", [&] { ++progress; });
    EXPECT_TRUE(result);
    // All 20 steps report, whether or not a step calls the server, so the count holds for any
    // settings.
    EXPECT_EQ(progress, 20);
    return recorder->described();
}

EffectSettings with(const std::function<void(EffectSettings&)>& change) {
    EffectSettings settings;
    change(settings);
    return settings;
}

} // namespace

TEST(EffectChainSize, TheLongerSideIs7200TwipsByTheChosenProportions) {
    using artwork::ArtWorkSize;
    // A 5:4 screen, which makes the shorter side 7200 * 4 / 5 = 5760.
    const artwork::SizeTwips screen{19200, 15360};
    auto size = [](artwork::SizeTwips s) { return std::make_pair(s.width, s.height); };
    EXPECT_EQ(size(ArtWorkSize(artwork::ProportionsSquare, screen, 20, 10)), std::make_pair(7200.0, 7200.0));
    EXPECT_EQ(size(ArtWorkSize(artwork::ProportionsScreen, screen, 20, 10)), std::make_pair(7200.0, 5760.0));
    EXPECT_EQ(size(ArtWorkSize(artwork::ProportionsScreen, {12000, 12000}, 20, 10)), std::make_pair(7200.0, 7200.0));
    EXPECT_EQ(size(ArtWorkSize(artwork::ProportionsPattern, screen, 20, 10)), std::make_pair(7200.0, 3600.0));
    // 7200 * 3 / 7 is 3085.7, rounded to whole twips.
    EXPECT_EQ(size(ArtWorkSize(artwork::ProportionsPattern, screen, 3, 7)), std::make_pair(3086.0, 7200.0));
    EXPECT_EQ(size(ArtWorkSize(artwork::ProportionsPattern, screen, 9, 9)), std::make_pair(7200.0, 7200.0));
    // A design without a size has no ratio to divide by, and counts as square.
    EXPECT_EQ(size(ArtWorkSize(artwork::ProportionsPattern, screen, 0, 0)), std::make_pair(7200.0, 7200.0))
        << "no design yet";
}

TEST(EffectChainPlan, NoEffectMakesNoCallButEveryStepReportsProgress) {
    EXPECT_THAT(runCalls(EffectSettings{}), IsEmpty());
    // The percentage is the step's share of 21, rounded: 1 / 21 is 4.76%, 10 / 21 is 47.6%. The 20
    // steps of the chain thus stay below 100%, which 21 reaches.
    EXPECT_EQ(artwork::ProgressText(1), "Creating art work (5%)...");
    EXPECT_EQ(artwork::ProgressText(10), "Creating art work (48%)...");
    EXPECT_EQ(artwork::ProgressText(21), "Creating art work (100%)...");
}

// In the expected calls "@in" is the picture the run starts from. As each call works on the answer
// before it, the numbers also prove the order of the chain.
TEST(EffectChainPlan, EachSettingAsksForItsCallsWithTheirExactNamesAndAmounts) {
    struct Case {
        std::function<void(EffectSettings&)> settings;
        Strings calls;
    };
    // Some amounts are derived. Solarize is turned round and doubled: 1 gives (100 - 1) * 2 = 198
    // and 100 gives 0, which is still a call. Modulate takes brightness, saturation and hue in
    // that order, and only when Balance is on. ColorizeColor has blue in its high byte, so
    // 0x800000 is written #000080. Swirl, implode and explode are followed by a crop of 4 pixels
    // on each side, 320 - 8 = 312, and a rotation by a resize to 320.
    const Case cases[] = {
        {[](EffectSettings& s) { s.Flip = s.Flop = true; },
         {"imh15(len, @in, flip, 0, 0)", "imh15(len, @1, flop, 0, 0)"}},
        {[](EffectSettings& s) { s.Swirl = 720; },
         {"imh15(len, @in, swirl, 720, 0)", "imh19(len, @1, crop, 312x312+4+4, 0, 0, 0)"}},
        {[](EffectSettings& s) { s.Swirl = 720, s.SwirlOption = artwork::SwirlClockwise; },
         {"imh15(len, @in, swirl, -720, 0)", "imh19(len, @1, crop, 312x312+4+4, 0, 0, 0)"}},
        {[](EffectSettings& s) { s.Implode = true; },
         {"imh15(len, @in, implode, 1, 0)", "imh19(len, @1, crop, 312x312+4+4, 0, 0, 0)"}},
        {[](EffectSettings& s) { s.Explode = true; },
         {"imh15(len, @in, implode, -2, 0)", "imh19(len, @1, crop, 312x312+4+4, 0, 0, 0)"}},
        {[](EffectSettings& s) { s.Border = 7; }, {"imh19(len, @in, raise, , 7, 7, 1)"}},
        {[](EffectSettings& s) { s.Solarize = 100; }, {"imh15(len, @in, sun, 0, 0)"}},
        {[](EffectSettings& s) { s.Solarize = 1; }, {"imh15(len, @in, sun, 198, 0)"}},
        {[](EffectSettings& s) { s.Rotate = 45; }, {"imh15(len, @in, rotate, 45, 0)", "imh08(320, len, @1, 1, 320)"}},
        {[](EffectSettings& s) { s.ColorizeBlue = 30, s.ColorizeColor = 0x800000; },
         {"imh19(len, @in, Colorize, #000080, 0, 0, 30)"}},
        {[](EffectSettings& s) { s.Hue = 30, s.Saturation = 40, s.Brightness = 50; }, {}},
        {[](EffectSettings& s) { s.Balance = true, s.Hue = 30, s.Saturation = 40, s.Brightness = 50; },
         {"imh19(len, @in, modulate, , 50, 40, 30)"}},
        {[](EffectSettings& s) {
             // The calls follow the chain's own order and not the order of assignment: Smudge, set
             // after all of these, is the third call (oil).
             s.Negative = s.Sketch = s.Equalize = s.Median = s.Normalize = s.Grayscale = true;
             s.Smudge = 3, s.Splatter = 10;
         },
         {"imh15(len, @in, negate, 0, 0)", "imh15(len, @1, coal, 1, 0)", "imh15(len, @2, oil, 3, 0)",
          "imh15(len, @3, equalize, 0, 0)", "imh15(len, @4, median, 4, 0)", "imh15(len, @5, normalize, 0, 0)",
          "imh15(len, @6, spread, 10, 0)", "imh15(len, @7, grayscale, 0, 0)"}},
        // Four effects that smear the edges still crop once, last, after Morph.
        {[](EffectSettings& s) {
             // Balance makes its call even with hue, saturation and brightness at 100. The single
             // crop takes the answer of call 6, so whatever the smearing effects did to the edges
             // is cut after the last change of colour.
             s.Swirl = 15, s.Implode = s.Explode = s.Balance = true, s.ThreeDColorize = 2;
             s.ColorizeRed = 5;
         },
         {"imh15(len, @in, swirl, 15, 0)", "imh15(len, @1, implode, 1, 0)", "imh15(len, @2, implode, -2, 0)",
          "imh15(len, @3, emboss, 2, 0)", "imh19(len, @4, Colorize, #C0C0C0, 5, 0, 0)",
          "imh19(len, @5, modulate, , 100, 100, 100)", "imh19(len, @6, crop, 312x312+4+4, 0, 0, 0)"}},
    };
    // Each case runs on a recorder of its own, so its numbering starts again at @1.
    for (const Case& c : cases)
        EXPECT_EQ(runCalls(with(c.settings)), c.calls) << testing::PrintToString(c.calls);
}

TEST(EffectChainPlan, TheCropKeepsEveryPartOfAPictureOfAnyShape) {
    const EffectSettings swirl = with([](EffectSettings& s) { s.Swirl = 90; });
    // Each side is cut by itself. 480 x 240 works at 320 x 160 pixels and leaves 312 x 152; 96
    // works at 64 and leaves 56.
    EXPECT_EQ(runCalls(swirl, artwork::WorkingSizeOf(480, 240)).back(), "imh19(len, @1, crop, 312x152+4+4, 0, 0, 0)");
    EXPECT_EQ(runCalls(swirl, artwork::WorkingSizeOf(96, 480)).back(), "imh19(len, @1, crop, 56x312+4+4, 0, 0, 0)");
    // A side of 8 pixels or less has nothing to crop.
    EXPECT_THAT(runCalls(swirl, artwork::WorkingSizeOf(12, 480)), ElementsAre("imh15(len, @in, swirl, 90, 0)"));
    // 15 works at 10 pixels, which leaves 2; the 12 above works at 8, which would leave 0, so no
    // crop is asked for.
    EXPECT_EQ(runCalls(swirl, artwork::WorkingSizeOf(15, 480)).back(), "imh19(len, @1, crop, 2x312+4+4, 0, 0, 0)");
}

TEST(EffectChainPlan, TheRaisedBorderStaysUnderHalfTheShorterSide) {
    const auto raise = [](int16_t border, artwork::WorkingSize working) {
        return runCalls(with([border](EffectSettings& s) { s.Border = border; }), working);
    };
    // A 150 x 30 design in its own proportions works at 320 x 64 pixels.
    const artwork::WorkingSize wide = artwork::WorkingSizeOf(480, 96);
    // Half of the 64-pixel side is 32, so 31 is the widest border that fits and 32 is lowered to
    // it. The shorter side decides, whichever it is, and a square of 320 pixels leaves the full
    // 50.
    EXPECT_THAT(raise(31, wide), ElementsAre("imh19(len, @in, raise, , 31, 31, 1)"));
    EXPECT_THAT(raise(32, wide), ElementsAre("imh19(len, @in, raise, , 31, 31, 1)"));
    EXPECT_THAT(raise(50, artwork::WorkingSizeOf(96, 480)), ElementsAre("imh19(len, @in, raise, , 31, 31, 1)"));
    EXPECT_THAT(raise(50, Square), ElementsAre("imh19(len, @in, raise, , 50, 50, 1)"));
    // A side of 2 pixels has no room for any edge.
    EXPECT_THAT(raise(5, artwork::WorkingSizeOf(480, 3)), IsEmpty());
    // 5 works at 3 pixels, and the largest whole number under 1.5 is 1. For the 2-pixel side above
    // it is 0, and the call is left out.
    EXPECT_THAT(raise(5, artwork::WorkingSizeOf(480, 5)), ElementsAre("imh19(len, @in, raise, , 1, 1, 1)"));
}

TEST(EffectChainRun, AFailingCallEndsTheRunWithoutAnImageAndWithTheServersReason) {
    auto recorder = std::make_shared<testsupport::RecordingImageServer>();
    recorder->respond = testsupport::numberedPicture;
    // The second call is the one for Negative. Grayscale would be a third, so a count of two shows
    // that nothing is asked of the server after the failure.
    recorder->failingCall = 2;
    core::ImageServer server(recorder);
    int progress = 0;
    const EffectSettings settings = with([](EffectSettings& s) { s.Flip = s.Negative = s.Grayscale = true; });
    const auto failed =
        artwork::RunEffects(server, artwork::PlanEffects(settings, Square), "input", [&] { ++progress; });
    EXPECT_TRUE(failed.IsFailed());
    EXPECT_EQ(failed.Reason(), "made to fail");
    EXPECT_EQ(recorder->callsTo("imh15"), 2);
    // Flip made the only call among those five; the steps for effects that are off reported as
    // well, and the failing step did not.
    EXPECT_EQ(progress, 5) << "steps 1 to 5 were done before the sixth failed";
}

TEST(EffectChainRun, EveryCallsAnswerIsTakenOverAndTheLastIsTheArtWork) {
    auto recorder = std::make_shared<testsupport::RecordingImageServer>();
    recorder->respond = testsupport::numberedPicture;
    core::ImageServer server(recorder);
    // An effect, an adjustment and the rotation's resize: each kind of call.
    const EffectSettings settings = with([](EffectSettings& s) {
        // Flip and the rotation go through imh15, the resize after the rotation through imh08 and
        // the modulate call through imh19.
        s.Flip = s.Balance = true;
        s.Rotate = 90;
    });
    const auto artWork = artwork::RunEffects(server, artwork::PlanEffects(settings, Square), "input", [] {});
    EXPECT_THAT(recorder->methods(), ElementsAre("imh15", "imh15", "imh08", "imh19"));
    // Holds for the first call too, whose picture is the run's own input.
    for (const auto& call : recorder->calls)
        EXPECT_TRUE(call.takenOver) << call.method << ": each answer is only read by the next call";
    ASSERT_TRUE(artWork);
    EXPECT_EQ(*artWork, recorder->answers.back());
    // With no call made, the input itself comes back as the art work.
    EXPECT_EQ(*artwork::RunEffects(server, artwork::PlanEffects(EffectSettings{}, Square), "input", [] {}), "input");
}
