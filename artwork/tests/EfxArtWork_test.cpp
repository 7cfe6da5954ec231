// The Art Work page making its art work: sizes, progress, the busy state,
// the calls on its servers, failures, and runs on the image server as built.
#include "artwork/shared/EfxPictureBox.h"

#include "artwork/tests/EfxFixture.h"
#include "core/model/PatternText.h"
#include "platform/widgets/TwipsGeometry.h"
#include "testsupport/EscapeWhenWaiting.h"
#include "testsupport/ImageBytes.h"
#include "testsupport/JobTestSupport.h"
#include "widgets/ShapeControl.h"
#include "widgets/Zbslider.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <gmock/gmock.h>
#include <vector>

using efxtest::EfxTest;
using testing::ElementsAre;
using testsupport::control;
using Strings = std::vector<std::string>;

namespace {

// Sizes are compared in twips: at 15 twips a pixel, a box 480 pixels wide measures 7200.
std::pair<double, double> sizeTwips(const QWidget& widget) {
    const auto rect = platform::gui::geometryTwips(widget);
    return {rect.width, rect.height};
}

} // namespace

// Four ticked boxes make four server calls, and each call holds on until the window's loop has
// turned. The run can therefore pass only if the window stays alive while the server works.
TEST_F(EfxTest, ASlowChainRunsWhileTheWindowTurnsAndCountsItsSteps) {
    makePage();
    page->SetPattern(modMain::BlankPattern(8, 8, "#00FF00"));
    control<QCheckBox>(*page, "chkFlip").setChecked(true);
    control<QCheckBox>(*page, "chkNegative").setChecked(true);
    control<QCheckBox>(*page, "chkEqualize").setChecked(true);
    control<QCheckBox>(*page, "chkGrayscale").setChecked(true);
    // Each call of the chain lasts until the window's loop has turned
    // during it.
    const jobtest::WindowTurns turns;
    std::vector<bool> turnedInCall;
    chain->respond = [&](const testsupport::RecordingImageServer::Call& call) {
        turnedInCall.push_back(turns.awaitTurn());
        return efxtest::sizedAnswer(call);
    };
    // Drops what was recorded while the page was set up, so that the list compared below holds
    // this run alone.
    window.calls.clear();
    page->ApplyEffects();

    // One true for each call; a false would mean that a call ended its wait without seeing the
    // loop turn.
    EXPECT_EQ(turnedInCall, std::vector<bool>(4, true)) << "the window turned while each call ran";
    EXPECT_EQ(chain->calls.size(), 4u);
    // Twenty-one progress texts and the empty text that clears the status at the end.
    ASSERT_EQ(window.statusTexts.size(), 22u);
    EXPECT_EQ(window.statusTexts[1], "Creating art work (10%)...");
    EXPECT_EQ(window.statusTexts[20], "Creating art work (100%)...");
    EXPECT_EQ(window.calls,
              (Strings{"SetEnabled false", "SetMousePointer 11", "SetEnabled true", "SetMousePointer 0"}));
    EXPECT_TRUE(reported.empty());
    EXPECT_FALSE(control<EfxPictureBox>(*page, "picPicture").isHidden());
}

// Each case first makes a finished art work, then changes the settings and starts a second run
// that is stopped or fails. The first server call waits until the case's stop action is done, so
// the stop falls inside the run. The picture must stay that of the first run, while the changed
// settings must be kept.
TEST_F(EfxTest, ACancelledOrFailedChainLeavesPictureAndSettingsAsTheyWere) {
    struct Case {
        const char* what;
        std::function<bool(QWidget& page)> stop; // true once done; runs while the first step waits
        bool failsAtStepTwo;
        std::vector<int16_t> reports;
    };
    const Case cases[] = {
        {"the Cancel button",
         [](QWidget&) {
             // The button may not be there yet when the timer first fires; returning false makes
             // the timer try again 5 ms later.
             QPushButton* button = jobtest::cancelButton();
             if (button)
                 QTest::mouseClick(button, Qt::LeftButton);
             return button != nullptr;
         },
         false,
         {}},
        {"Escape",
         [](QWidget& page) {
             QTest::keyClick(&page, Qt::Key_Escape);
             return true;
         },
         false,
         {}},
        {"an error in the second step", [](QWidget&) { return true; }, true, {10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makePage();
        page->show();
        page->SetPattern(modMain::BlankPattern(20, 10, "#FF0000"));
        page->ApplyEffects();
        const QImage before = shownArtWork();
        const QRect picture = control<EfxPictureBox>(*page, "picPicture").geometry();
        // With these proportions a finished run would make the 20 by 10 design 480 by 240, so the
        // geometry check below also guards against a size taken over too early.
        control<QRadioButton>(*page, "optProportions", artwork::ProportionsPattern).setChecked(true);
        control<QCheckBox>(*page, "chkFlip").setChecked(true);
        control<QCheckBox>(*page, "chkNegative").setChecked(true);
        control<Zbslider>(*page, "sldBorder").setValue(5);
        // Taken after the changes and before the run, so it is the new settings that have to
        // outlast the stop.
        const std::string settings = page->Pattern();
        chain->reset();
        reported.clear();
        // The server call sets the first flag and waits for the second; the timer reads the first
        // and sets the second. Both must be atomic because neither side waits for the other to
        // return.
        std::atomic<bool> started = false;
        std::atomic<bool> stopped = false;
        chain->respond = [&](const testsupport::RecordingImageServer::Call& call) {
            started = true;
            // Only the first call is held back; a second one answers at once, so a chain that
            // wrongly went on would show up in the call count instead of hanging.
            if (call.number == 1)
                jobtest::waitFor(stopped);
            return efxtest::sizedAnswer(call);
        };
        if (c.failsAtStepTwo)
            chain->failingCall = 2;
        QTimer poll;
        // Runs from the window's loop while ApplyEffects is still busy. It does nothing before the
        // first call has started, and stops itself once the action is done, so a button or key is
        // not pressed twice.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (started && c.stop(*page)) {
                stopped = true;
                poll.stop();
            }
        });
        poll.start(5);
        page->ApplyEffects();

        // Flip and negative alone would make two calls. A cancelled chain ends after the first,
        // and a failing one gets as far as the second.
        EXPECT_EQ(chain->calls.size(), c.failsAtStepTwo ? 2u : 1u) << "the chain stopped after its step";
        // Cancelling is no error and reports nothing; the failed step is reported as 10.
        EXPECT_EQ(reported, c.reports);
        EXPECT_EQ(shownArtWork(), before);
        EXPECT_EQ(control<EfxPictureBox>(*page, "picPicture").geometry(), picture);
        EXPECT_FALSE(control<EfxPictureBox>(*page, "picPicture").isHidden());
        EXPECT_FALSE(control<ShapeControl>(*page, "shpBack").isHidden());
        EXPECT_EQ(page->Pattern(), settings);
        EXPECT_TRUE(control<QCheckBox>(*page, "chkFlip").isChecked());
        EXPECT_EQ(window.statusText, "");
        EXPECT_TRUE(window.enabled);
        EXPECT_EQ(jobtest::cancelButton(), nullptr);
    }
}

// Here the stop arrives inside a server call, which has to notice it and break off, whereas the
// cancelled cases above let the first call finish and stop before the next.
TEST_F(EfxTest, EscapeStopsTheChainsServerCallPartWay) {
    makePage();
    page->show();
    page->SetPattern(modMain::BlankPattern(20, 10, "#FF0000"));
    page->ApplyEffects();
    const QImage before = shownArtWork();
    control<QCheckBox>(*page, "chkFlip").setChecked(true);
    // Forgets the first run's calls, so that the empty list checked below speaks for the stopped
    // run.
    chain->reset();
    chainStop->stopIn("imh15");
    // Must be in place before ApplyEffects, which does not return until the run is over.
    testsupport::EscapeWhenWaiting escape(*chainStop, page.get());
    page->ApplyEffects();

    EXPECT_TRUE(escape.pressed());
    EXPECT_EQ(chainStop->stopped(), 1) << "the call watched the job's flag";
    // The call that was broken off is not in the list either, so the list is empty rather than one
    // long.
    EXPECT_TRUE(chain->calls.empty()) << "and no step ran after it";
    EXPECT_EQ(shownArtWork(), before);
    EXPECT_TRUE(reported.empty());
    EXPECT_TRUE(window.enabled);
}

// With no effect on, only the image server works: three calls enlarge the design, turn it into a
// BMP and bring it to its final size. The progress texts and the busy state are the same as in a
// run with effects.
TEST_F(EfxTest, ARunWithoutEffectsShowsTheEnlargedDesignWithTwentyOneProgressTexts) {
    makePage();
    page->SetPattern(modMain::BlankPattern(8, 8, "#00FF00"));
    window.calls.clear();
    page->ApplyEffects();

    EXPECT_EQ(window.calls,
              (Strings{"SetEnabled false", "SetMousePointer 11", "SetEnabled true", "SetMousePointer 0"}));
    ASSERT_EQ(window.statusTexts.size(), 22u);
    EXPECT_EQ(window.statusTexts[0], "Creating art work (5%)...");
    EXPECT_EQ(window.statusTexts[20], "Creating art work (100%)...");
    EXPECT_EQ(window.statusTexts[21], "");
    // The chain's server object is made even when there is no effect to send to it.
    EXPECT_EQ(chainObjects, 1);
    EXPECT_TRUE(chain->calls.empty());
    // The design enlarged to two thirds of the picture, then to the picture itself.
    EXPECT_THAT(imageObjects->described(),
                ElementsAre("imh08(320, len, @in, 1, 320)", "imh07(85, len, BMP, @1)", "imh08(480, len, @2, 1, 480)"));
    EXPECT_EQ(shownArtWork().size(), QSize(480, 480));
    EXPECT_FALSE(control<EfxPictureBox>(*page, "picPicture").isHidden());
    EXPECT_FALSE(control<ShapeControl>(*page, "shpBack").isHidden());
    // The shadow shows 4 pixels beyond the right and bottom edges.
    EXPECT_EQ(control<ShapeControl>(*page, "shpBack").geometry(),
              control<EfxPictureBox>(*page, "picPicture").geometry().adjusted(8, 8, 4, 4));
}

// The longer side stays at 7200 twips and the other follows the chosen proportions. All three runs
// use one page, so the recorded image calls and chain objects add up across them.
TEST_F(EfxTest, TheChosenProportionsSizeTheArtWork) {
    makePage();
    // The screen is given in twips, 15 to the pixel. Its 5 to 4 shape turns a width of 7200 into a
    // height of 5760.
    screen = {1280 * 15, 1024 * 15};
    page->SetPattern(modMain::BlankPattern(20, 10, "#FF0000"));
    const std::pair<int, std::pair<double, double>> cases[] = {
        {artwork::ProportionsSquare, {7200, 7200}},
        {artwork::ProportionsPattern, {7200, 3600}},
        {artwork::ProportionsScreen, {7200, 5760}},
    };
    for (const auto& [proportions, size] : cases) {
        control<QRadioButton>(*page, "optProportions", proportions).setChecked(true);
        page->ApplyEffects();
        EXPECT_EQ(sizeTwips(control<EfxPictureBox>(*page, "picPicture")), size) << proportions;
        // In pixels the three heights are 480, 240 and 384, each with a width of 480.
        EXPECT_EQ(page->PicWidth(), size.first / 15);
        EXPECT_EQ(page->PicHeight(), size.second / 15);
        EXPECT_EQ(shownArtWork().size(), QSize(page->PicWidth(), page->PicHeight()));
    }
    EXPECT_EQ(imageObjects->described()[0], "imh08(320, len, @in, 1, 320)");
    // Each run makes three image calls, so index 3 is the first call of the second run. The height
    // comes first in the call and the width last: 160 high and 320 wide for a design twice as wide
    // as high.
    EXPECT_EQ(imageObjects->described()[3], "imh08(160, len, @in, 1, 320)") << "Pattern works at 320.16 x 160.08";
    EXPECT_EQ(chainObjects, 3);
}

// Follows the picture through both servers: enlarged by the first, passed from effect to effect in
// the second, and handed back to the first for the last resize.
TEST_F(EfxTest, TheEffectsOnShowGoToTheChainsOneServerObject) {
    makePage();
    page->SetPattern(modMain::BlankPattern(20, 10, "#FF0000"));
    control<QRadioButton>(*page, "optProportions", artwork::ProportionsPattern).setChecked(true);
    control<Zbslider>(*page, "sldSwirl").setValue(90);
    control<QRadioButton>(*page, "optSwirl", artwork::SwirlClockwise).setChecked(true);
    control<QCheckBox>(*page, "chkGrayscale").setChecked(true);
    page->ApplyEffects();
    // Clockwise turns the slider's 90 into -90. The crop comes last and takes 4 pixels off every
    // side of the 320 by 160 working picture, which leaves 312 by 152.
    EXPECT_THAT(chain->described(), ElementsAre("imh15(len, @in, swirl, -90, 0)", "imh15(len, @1, grayscale, 0, 0)",
                                                "imh19(len, @2, crop, 312x152+4+4, 0, 0, 0)"));
    // The chain starts from the enlarged design and its result is what the last resize gets.
    EXPECT_EQ(chain->imageOf(1), imageObjects->answers[1]);
    EXPECT_EQ(imageObjects->imageOf(3), chain->answers.back());
}

// Breaks the run at a different place in each case, after a good run has left an art work to
// protect. Every failure must give one report, free the window again and leave picture and shadow
// as they were.
TEST_F(EfxTest, AFailedRunLeavesTheWindowUsableAndTheArtWorkAsItWas) {
    struct Case {
        const char* what;
        std::function<void()> breakIt;
        const char* reason; // what the message's reason holds
    };
    const Case cases[] = {
        {"no server object", [this] { chainObjectFails = true; }, "ActiveX component can't create object"},
        {"the first step", [this] { chain->failingCall = 1; }, "could not apply an effect: made to fail"},
        {"the crop", [this] { chain->failingCall = 3; }, "could not apply an effect: made to fail"},
        {"the enlarging", [this] { imageObjects->failingCall = 1; }, "made to fail"},
        {"the last resize", [this] { imageObjects->failingCall = 3; }, "made to fail"},
        {"no picture back", [this] { imageObjects->script["imh08"] = "not a picture"; }, "Invalid picture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makePage();
        page->SetPattern(modMain::BlankPattern(20, 10, "#FF0000"));
        page->ApplyEffects();
        const QImage before = shownArtWork();
        const QRect picture = control<EfxPictureBox>(*page, "picPicture").geometry();
        const QRect shadow = control<ShapeControl>(*page, "shpBack").geometry();

        control<QRadioButton>(*page, "optProportions", artwork::ProportionsPattern).setChecked(true);
        control<Zbslider>(*page, "sldSwirl").setValue(30);
        control<QCheckBox>(*page, "chkNegative").setChecked(true);
        chain->reset();
        imageObjects->reset();
        reported.clear();
        reasons.clear();
        // Comes after the resets and the good run, so that the failing call is counted from the
        // start of the run under test.
        c.breakIt();
        page->ApplyEffects();

        EXPECT_TRUE(window.enabled);
        EXPECT_EQ(window.mousePointer, modMain::DefaultPointer);
        EXPECT_EQ(window.statusText, "");
        EXPECT_THAT(reported, ElementsAre(10));
        EXPECT_THAT(reasons, ElementsAre(testing::HasSubstr(c.reason)));
        EXPECT_EQ(control<EfxPictureBox>(*page, "picPicture").geometry(), picture);
        EXPECT_EQ(control<ShapeControl>(*page, "shpBack").geometry(), shadow);
        EXPECT_FALSE(control<EfxPictureBox>(*page, "picPicture").isHidden());
        EXPECT_FALSE(control<ShapeControl>(*page, "shpBack").isHidden());
        EXPECT_EQ(shownArtWork(), before);
        // This flag belongs to the fixture; it is put back so that the next case's good run can
        // get its server object.
        chainObjectFails = false;
    }
}

// Loading a pattern hides the art work of the one before it. A failed run must not bring that old
// picture back, unlike a failure without a fresh load, where the picture stays on show.
TEST_F(EfxTest, AFailedRunAfterAFreshLoadKeepsTheArtWorkHidden) {
    makePage();
    page->SetPattern(modMain::BlankPattern(4, 4, "#FF0000"));
    page->ApplyEffects();
    // The second design makes the picture from the first run out of date.
    page->SetPattern(modMain::BlankPattern(4, 4, "#0000FF"));
    chain->failingCall = 1;
    control<QCheckBox>(*page, "chkFlip").setChecked(true);
    page->ApplyEffects();
    EXPECT_THAT(reported, ElementsAre(10));
    EXPECT_TRUE(control<EfxPictureBox>(*page, "picPicture").isHidden());
    EXPECT_TRUE(control<ShapeControl>(*page, "shpBack").isHidden());
    EXPECT_TRUE(window.enabled);
}

// Runs a swirl, and with it the crop, on the built server to check that both ends of a wide
// picture survive.
TEST_F(EfxTest, OnTheBuiltServerAWideArtWorkKeepsItsRightPartAfterTheCrop) {
    makePageOnBuiltServer();
    page->SetPattern(efxtest::redBlueDesign(20, 10));
    control<QRadioButton>(*page, "optProportions", artwork::ProportionsPattern).setChecked(true);
    control<Zbslider>(*page, "sldSwirl").setValue(15);
    page->ApplyEffects();
    ASSERT_TRUE(reported.empty());

    const QImage shown = shownArtWork();
    ASSERT_EQ(shown.size(), QSize(480, 240));
    // The two samples lie about 20 pixels in from the right and left edges at half height, one in
    // the blue part and one in the red. The tolerance of 40 allows for colours shifted by the
    // effect and the resizing.
    EXPECT_TRUE(testsupport::nearColour(shown.pixelColor(460, 120), Qt::blue, 40))
        << shown.pixelColor(460, 120).name().toStdString();
    EXPECT_TRUE(testsupport::nearColour(shown.pixelColor(20, 120), Qt::red, 40))
        << shown.pixelColor(20, 120).name().toStdString();
}

// A design of 150 by 30 is worked on at about 320 by 64, so a border of 32 at top and bottom
// together measures the full height. The run must still succeed and give 480 by 96.
TEST_F(EfxTest, OnTheBuiltServerTheWidestBorderFitsAFlatArtWork) {
    makePageOnBuiltServer();
    page->SetPattern(efxtest::redBlueDesign(150, 30));
    control<QRadioButton>(*page, "optProportions", artwork::ProportionsPattern).setChecked(true);
    control<Zbslider>(*page, "sldBorder").setValue(32);
    page->ApplyEffects();
    EXPECT_TRUE(reported.empty());
    EXPECT_EQ(shownArtWork().size(), QSize(480, 96));
}

TEST_F(EfxTest, OnTheBuiltServerEveryEffectTogetherMakesAnArtWork) {
    makePageOnBuiltServer();
    page->SetPattern(efxtest::redBlueDesign(8, 8));
    for (QCheckBox* box : page->findChildren<QCheckBox*>())
        box->setChecked(true);
    // Sliders have different ranges, so the value is held to the slider's own maximum where that
    // is below 5.
    for (Zbslider* slider : page->findChildren<Zbslider*>())
        slider->setValue(std::min<int16_t>(slider->Max(), 5));
    control<QRadioButton>(*page, "optSwirl", artwork::SwirlClockwise).setChecked(true);
    page->ApplyEffects();

    EXPECT_TRUE(reported.empty());
    // The same count as in a run without effects: the number of progress texts does not depend on
    // the number of steps.
    EXPECT_EQ(window.statusTexts.size(), 22u);
    EXPECT_EQ(shownArtWork().size(), QSize(480, 480));
    EXPECT_TRUE(window.enabled);
}
