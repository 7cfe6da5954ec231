/*
 * Runs the transition control on a real form against a clock that advances only when the animation
 * pauses, which makes the frames exact and the tests fast. Each pause calls back into the test,
 * which inspects the form's mask, opacity and helper frame at that moment or even deletes the
 * form. Afterwards the tests check that the form is back in its own state. Settings, their limits
 * and their storage are covered as well, and one test uses the program's real clock.
 */
#include "widgets/Zbtransition.h"

#include "platform/RunTimeError.h"
#include "widgets/ZbtransitionPlayer.h"

#include "testsupport/RunTimeErrors.h"
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// Time that passes only in the animation's pauses, by the time asked for;
// at each pause the test looks at the form as it is seen at that moment.
struct SteppedClock : transition::AnimationClock {
    // Starts away from 0, so the animation has to measure from its own starting time.
    int64_t now = 5000;
    std::function<void()> onPause;

    int64_t nowMs() override { return now; }
    void pauseMs(int ms) override {
        // Time moves on before the callback runs, but the form still shows the frame drawn before
        // the pause.
        now += ms;
        if (onPause)
            onPause();
    }
};

bool hasTransitionFrame(const QWidget& form) {
    return form.findChild<QWidget*>(QLatin1String(transition::FrameName)) != nullptr;
}

struct TransitionForm : testing::Test {
    TransitionForm() { form.resize(200, 100); }
    QWidget form;
    std::shared_ptr<SteppedClock> clock = std::make_shared<SteppedClock>();
    // The form is the control's parent and deletes it, so the fixture does not.
    Zbtransition* effect = new Zbtransition(&form, clock);
};

TEST_F(TransitionForm, NewControlRollsFromTheCentreIn200Ms) {
    EXPECT_EQ(effect->Transition(), 0);
    EXPECT_EQ(effect->Direction(), 0);
    EXPECT_EQ(effect->Time(), 200);
    effect->resize(90, 90);
    // The control has a fixed size, whatever it is asked for.
    EXPECT_EQ(effect->size(), QSize(28, 28));
}

TEST_F(TransitionForm, OutOfRangeSettingsAreRefusedAndKeepTheOldValue) {
    // The highest allowed transition and direction and the lowest time, so the refusals below lie
    // just one step outside the range.
    effect->setTransition(2);
    effect->setDirection(8);
    effect->setTime(0);
    EXPECT_EQ(testsupport::errorNumberOf([&] { effect->setTransition(3); }), 380);
    EXPECT_EQ(testsupport::errorNumberOf([&] { effect->setTransition(-1); }), 380);
    EXPECT_EQ(testsupport::errorNumberOf([&] { effect->setDirection(9); }), 380);
    EXPECT_EQ(testsupport::errorNumberOf([&] { effect->setTime(-1); }), 380);
    EXPECT_EQ(effect->Transition(), 2);
    EXPECT_EQ(effect->Direction(), 8);
    EXPECT_EQ(effect->Time(), 0);
}

TEST_F(TransitionForm, WithTimeZeroShowAndHideActAtOnce) {
    effect->setTime(0);
    effect->ShowForm();
    EXPECT_TRUE(form.isVisible());
    effect->HideForm();
    EXPECT_FALSE(form.isVisible());
    // The helper frame and the mask belong to a running animation, and none may remain when the
    // time is zero.
    EXPECT_FALSE(hasTransitionFrame(form));
    EXPECT_TRUE(form.mask().isEmpty());
}

TEST_F(TransitionForm, ShowingBlocksForItsTimeWhileTheFormRollsIntoView) {
    effect->setTransition(0);
    effect->setDirection(1); // left to right
    effect->setTime(120);

    bool framed = false;
    bool partlySeen = false;
    std::vector<int> seenWidths;
    clock->onPause = [&] {
        framed = framed || hasTransitionFrame(form);
        // A form without a mask also gives an empty region, so a width of 0 alone does not prove
        // that an animation runs. That is why the helper frame is checked separately.
        const QRect seen = form.mask().boundingRect();
        partlySeen = partlySeen || (seen.left() == 0 && seen.width() > 0 && seen.width() < 200);
        seenWidths.push_back(seen.width());
    };
    const int64_t start = clock->now;
    effect->ShowForm();

    EXPECT_GE(clock->now - start, 120);
    // A frame every 15 ms: an eighth more of the width each time.
    EXPECT_EQ(seenWidths, (std::vector<int>{0, 25, 50, 75, 100, 125, 150, 175}));
    EXPECT_TRUE(framed);
    EXPECT_TRUE(partlySeen);
    // Afterwards the form is shown whole, as it was.
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(hasTransitionFrame(form));
    EXPECT_TRUE(form.mask().isEmpty());
    EXPECT_DOUBLE_EQ(form.windowOpacity(), 1.0);
}

TEST_F(TransitionForm, HidingKeepsTheFormsOwnMaskAndOpacity) {
    const QRegion ownMask(QRect(0, 0, 150, 100));
    form.setMask(ownMask);
    form.setWindowOpacity(0.8);
    form.show();
    effect->setTransition(2); // blend
    effect->setTime(100);

    bool fading = false;
    std::vector<qreal> opacities;
    clock->onPause = [&] {
        // The limit of 0.79 leaves out a frame that still has the form's own 0.8, so the flag
        // needs a real fade.
        fading = fading || (form.windowOpacity() > 0.0 && form.windowOpacity() < 0.79);
        opacities.push_back(form.windowOpacity());
    };
    effect->HideForm();

    // Frames fall at 0, 15 and so on up to 90 ms, which makes seven. The next would be at 105,
    // after the end.
    ASSERT_EQ(opacities.size(), 7u); // 100 ms in frames of 15 ms
    for (size_t i = 1; i < opacities.size(); ++i)
        EXPECT_LT(opacities[i], opacities[i - 1]) << i;
    EXPECT_TRUE(fading);
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(hasTransitionFrame(form));
    // The form is hidden by now, yet its mask and opacity must be restored for the next time it is
    // shown.
    EXPECT_EQ(form.mask(), ownMask);
    EXPECT_NEAR(form.windowOpacity(), 0.8, 0.01);
}

TEST_F(TransitionForm, SettingsPersistAndARefusedValueIsSkipped) {
    effect->setTransition(1);
    effect->setDirection(6);
    effect->setTime(2000);
    platform::gui::PropertyBag bag;
    effect->WriteProperties(bag);
    EXPECT_EQ(bag.names(), (std::vector<QString>{"Transition", "Direction", "Time"}));

    Zbtransition copy;
    copy.ReadProperties(bag);
    EXPECT_EQ(copy.Transition(), 1);
    EXPECT_EQ(copy.Direction(), 6);
    EXPECT_EQ(copy.Time(), 2000);

    Zbtransition damaged;
    damaged.ReadProperties(platform::gui::PropertyBag{{"Transition", 3}, {"Direction", 2}, {"Time", -5}});
    // Transition 3 and time -5 are refused and leave the initial values, and the refusal of the
    // first does not keep the direction after it from being read.
    EXPECT_EQ(damaged.Transition(), 0);
    EXPECT_EQ(damaged.Direction(), 2);
    EXPECT_EQ(damaged.Time(), 200);
}

TEST(Transition, AFormClosedWhileItsAnimationRunsEndsTheAnimation) {
    auto clock = std::make_shared<SteppedClock>();
    auto* form = new QWidget;
    form->resize(200, 100);
    auto* effect = new Zbtransition(form, clock);
    effect->setTime(1000);
    int pauses = 0;
    clock->onPause = [&] {
        if (++pauses == 2)
            delete form; // and the control on it
    };
    effect->ShowForm();
    // 1000 ms would take 67 pauses of 15 ms, so a count of 2 shows that the animation stopped at
    // the deletion.
    EXPECT_EQ(pauses, 2);
}

// The program's clock: while it pauses, timers and other events that are no
// user input are handled.
TEST(Transition, TheRealTimeClockHandlesTimersWhileItPauses) {
    bool fired = false;
    QTimer::singleShot(0, [&] { fired = true; });
    // Even a pause of 0 ms has to handle pending events once, or the timer would not fire.
    transition::realTimeClock()->pauseMs(0);
    EXPECT_TRUE(fired);
}

TEST(Transition, OnNoFormShowAndHideDoNothing) {
    Zbtransition effect;
    effect.setTime(0);
    effect.ShowForm();
    effect.HideForm();
    // Without a parent form the control is a top-level widget itself, and ShowForm must not show
    // it in place of one.
    EXPECT_FALSE(effect.isVisible());
}

} // namespace
