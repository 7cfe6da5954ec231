/*
 * Checks the arithmetic behind form transitions without a window or a clock. One group of tests
 * covers how the settings for showing, transition and direction combine into a flag word and which
 * values are refused. The other feeds such flags, a size and a progress from 0 to 1 into FrameAt
 * and compares the visible rectangle, content offset and opacity.
 */
#include "widgets/ZbtransitionFrames.h"

#include "platform/RunTimeError.h"

#include <gtest/gtest.h>

using namespace transition;

namespace {

// Gives 0 when the call raises nothing, so a missing error shows up as a failed comparison.
// Exceptions of other types pass through.
int errorNumberOf(auto&& call) {
    try {
        call();
    } catch (const RunTimeError& error) {
        return error.number();
    }
    return 0;
}

TEST(TransitionFlags, SettingsGiveTheFlagsOfTheTable) {
    struct Case {
        bool show;
        int32_t transition, direction;
        uint32_t flags;
    };
    // Each word is a sum of three parts: 0x20000 to show or 0x10000 to hide, then 0, 0x40000 or
    // 0x80000 for transitions 0 to 2, then the direction. Showing with transition 1 and direction
    // 1 gives 0x20000 + 0x40000 + 0x1 = 0x60001. Directions 5 to 8 join a horizontal and a
    // vertical bit, so 8 is 0x2 + 0x8 = 0xA.
    const Case cases[] = {
        {true, 0, 0, 0x20010},                         // the defaults: roll from the centre
        {false, 0, 0, 0x10010}, {true, 2, 0, 0xA0010}, // the splash window: blend from the centre
        {false, 2, 0, 0x90010}, {true, 1, 1, 0x60001},  {true, 0, 2, 0x20002},
        {true, 0, 3, 0x20004},  {false, 1, 4, 0x50008}, {true, 0, 5, 0x20005},
        {true, 0, 6, 0x20006},  {true, 0, 7, 0x20009},  {true, 2, 8, 0xA000A}, // the direction is added for blend too
    };
    for (const Case& c : cases)
        EXPECT_EQ(AnimationFlags(c.show, c.transition, c.direction), c.flags)
            << c.show << " " << c.transition << " " << c.direction;
}

TEST(TransitionFlags, SettingsOutsideTheTablesAreInvalidValues) {
    for (int32_t transition : {-1, 3})
        EXPECT_EQ(errorNumberOf([&] { TransitionFlag(transition); }), 380) << transition;
    for (int32_t direction : {-1, 9})
        EXPECT_EQ(errorNumberOf([&] { DirectionFlag(direction); }), 380) << direction;
}

TEST(TransitionFrames, EachAnimationShowsItsPartOfTheForm) {
    const QSize size(100, 50);
    struct Case {
        const char* what;
        uint32_t flags;
        double progress;
        Frame frame;
    };
    // For a roll the content stays put and just the visible part changes. For a slide the content
    // moves too: at 0.3 of a slide in rightwards, 30 columns are visible and the offset of -70
    // puts the form's right end there. Hiding works with what remains: "centre out" at 0.75 leaves
    // a quarter, 25 wide and 12.5 high, rounded to 12, and its left edge 37.5 becomes 38.
    const Case cases[] = {
        {"blend in", Activate | Blend | Center, 0.25, {QRect(0, 0, 100, 50), {}, 0.25}},
        {"blend out", Hide | Blend | Center, 0.25, {QRect(0, 0, 100, 50), {}, 0.75}},
        // 12.5 rounds to the even 12.
        {"centre in", Activate | Center, 0.5, {QRect(25, 12, 50, 25), {}, 1.0}},
        {"centre out", Hide | Center, 0.75, {QRect(38, 19, 25, 12), {}, 1.0}},
        {"slide centre is centre", Activate | Slide | Center, 0.5, {QRect(25, 12, 50, 25), {}, 1.0}},
        {"roll in rightwards", Activate | HorPositive, 0.3, {QRect(0, 0, 30, 50), {}, 1.0}},
        {"roll out rightwards", Hide | HorPositive, 0.3, {QRect(30, 0, 70, 50), {}, 1.0}},
        {"roll in leftwards", Activate | HorNegative, 0.3, {QRect(70, 0, 30, 50), {}, 1.0}},
        {"roll in upwards", Activate | VerNegative, 0.5, {QRect(0, 25, 100, 25), {}, 1.0}},
        {"slide in rightwards", Activate | Slide | HorPositive, 0.3, {QRect(0, 0, 30, 50), QPoint(-70, 0), 1.0}},
        {"slide out rightwards", Hide | Slide | HorPositive, 0.3, {QRect(30, 0, 70, 50), QPoint(30, 0), 1.0}},
        {"slide in leftwards", Activate | Slide | HorNegative, 0.3, {QRect(70, 0, 30, 50), QPoint(70, 0), 1.0}},
        {"slide out downwards", Hide | Slide | VerPositive, 0.2, {QRect(0, 10, 100, 40), QPoint(0, 10), 1.0}},
        {"slide in towards upper left",
         Activate | Slide | HorNegative | VerNegative,
         0.5,
         {QRect(50, 25, 50, 25), QPoint(50, 25), 1.0}},
        {"roll out towards lower right", Hide | HorPositive | VerPositive, 0.5, {QRect(50, 25, 50, 25), {}, 1.0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FrameAt(c.flags, size, c.progress), c.frame) << c.what;
}

TEST(TransitionFrames, ShowingStartsWithNothingAndHidingEndsWithNothing) {
    const QSize size(100, 50);
    // Blend is left out, since it keeps the whole rectangle visible and changes the opacity
    // instead.
    for (uint32_t kind : {Center, HorPositive, Slide | VerNegative, HorNegative | VerPositive}) {
        EXPECT_TRUE(FrameAt(Activate | kind, size, 0.0).visible.isEmpty()) << kind;
        EXPECT_EQ(FrameAt(Activate | kind, size, 1.0).visible, QRect(0, 0, 100, 50)) << kind;
        EXPECT_EQ(FrameAt(Activate | kind, size, 1.0).contentOffset, QPoint()) << kind;
        EXPECT_EQ(FrameAt(Hide | kind, size, 0.0).visible, QRect(0, 0, 100, 50)) << kind;
        EXPECT_TRUE(FrameAt(Hide | kind, size, 1.0).visible.isEmpty()) << kind;
    }
    // Progress outside 0 to 1 (a late last frame) is held at the end.
    EXPECT_EQ(FrameAt(Activate | HorPositive, size, 1.7), FrameAt(Activate | HorPositive, size, 1.0));
    // Progress -0.5 counts as 0, the start of hiding, where the form is still fully opaque.
    EXPECT_EQ(FrameAt(Hide | Blend, size, -0.5).opacity, 1.0);
}

TEST(TransitionFrames, ExtentsRoundHalfToEven) {
    // 50.5 goes down to 50 and 51.5 goes up to 52. Rounding halves upwards would give 51 for the
    // first.
    EXPECT_EQ(FrameAt(Activate | HorPositive, QSize(101, 10), 0.5).visible.width(), 50);
    EXPECT_EQ(FrameAt(Activate | HorPositive, QSize(103, 10), 0.5).visible.width(), 52);
}

} // namespace
