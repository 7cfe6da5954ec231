/*
 * Checks how a key press moves or deletes a tile, how a position snaps to the grid and which size
 * the slider shows. TileKeyDown takes the key, the modifier bits, whether the grid is on, the grid
 * size in pixels and the tile's place in twips, and returns an action with a place. The fixture
 * sets the twips per pixel on which the expected places rest.
 */
#include "mosaic/model/TileMoves.h"

#include "platform/gui/Screen.h"

#include <gtest/gtest.h>

using mosaic::TileKeyOutcome;
using mosaic::TilePlace;
using Action = TileKeyOutcome::Action;

namespace {

constexpr int16_t Delete = 46;
constexpr int16_t Left = 37;
constexpr int16_t Up = 38;
constexpr int16_t Right = 39;
constexpr int16_t Down = 40;
constexpr int16_t KeyA = 65;
// Modifiers are bits that add up, so Shift + Ctrl is 3.
constexpr int16_t Shift = 1;
constexpr int16_t Ctrl = 2;

class TileMovesTest : public testing::Test {
protected:
    // At 15 twips a pixel, a grid of 16 pixels is a step of 240 twips, whatever screen the tests
    // run on.
    TileMovesTest() { platform::gui::setTwipsPerPixel(15); }
    ~TileMovesTest() override { platform::gui::setTwipsPerPixel(0); }
};

TEST_F(TileMovesTest, TheGridStepIsTheGridSizeInTwips) {
    EXPECT_EQ(mosaic::GridStepTwips(16), 240);
    EXPECT_EQ(mosaic::GridStepTwips(64), 960);
}

TEST_F(TileMovesTest, SnappingGoesDownTowardsZero) {
    // The remainder of the division by the step is taken off, and it has the sign of the position:
    // -250 leaves -10 and snaps to -240, while -100 leaves -100 and snaps to 0.
    const struct {
        double position;
        int32_t step;
        double snapped;
    } cases[] = {
        {250, 240, 240}, {479, 240, 240}, {480, 240, 480}, {-100, 240, 0},      {-250, 240, -240},
        {0, 240, 0},     {239, 240, 0},   {120, 120, 120}, {250.5, 240, 240.5}, // the remainder of 250 (halves to even)
        {250, 0, 250},                                                          // no grid to snap to
    };
    for (const auto& c : cases)
        EXPECT_EQ(mosaic::SnapToGrid(c.position, c.step), c.snapped) << c.position << " by " << c.step;
}

TEST_F(TileMovesTest, KeysWithTheGridMoveByAStepAndAlwaysSnap) {
    const TilePlace at{250, 479}; // left, top in twips; step 240
    // The step is added first, then both coordinates snap. Up takes the top from 479 to 239, which
    // snaps to 0, while the left snaps from 250 to 240. Modifiers do not change the step.
    const struct {
        int16_t key;
        int16_t shift;
        TilePlace place;
    } cases[] = {
        {Up, 0, {240, 0}},     {Down, 0, {240, 480}}, {Left, 0, {0, 240}},       {Right, 0, {480, 240}},
        {KeyA, 0, {240, 240}}, {Up, Shift, {240, 0}}, {Right, Ctrl, {480, 240}},
    };
    for (const auto& c : cases) {
        const TileKeyOutcome outcome = mosaic::TileKeyDown(c.key, c.shift, true, 16, at);
        EXPECT_EQ(outcome.action, Action::Move) << c.key;
        EXPECT_EQ(outcome.place, c.place) << c.key << " shift " << c.shift;
    }
    // A key on a tile on the grid already moves nothing.
    EXPECT_EQ(mosaic::TileKeyDown(KeyA, 0, true, 16, {240, 480}).action, Action::Nothing);
    EXPECT_EQ(mosaic::TileKeyDown(Delete, 0, true, 16, at).action, Action::Delete);
}

TEST_F(TileMovesTest, KeysWithoutTheGridMoveByOneOrFivePixels) {
    const TilePlace at{300, 300};
    // One pixel is 15 twips. Any modifier makes it five, 75 twips, and two together make it no
    // more.
    const struct {
        int16_t key;
        int16_t shift;
        TilePlace place;
    } cases[] = {
        {Up, 0, {300, 285}},
        {Down, 0, {300, 315}},
        {Left, 0, {285, 300}},
        {Right, 0, {315, 300}},
        {Up, Shift, {300, 225}},
        {Down, Ctrl, {300, 375}},
        {Left, Shift + Ctrl, {225, 300}},
        {Right, 4, {375, 300}}, // Alt counts as a modifier
    };
    for (const auto& c : cases) {
        const TileKeyOutcome outcome = mosaic::TileKeyDown(c.key, c.shift, false, 16, at);
        EXPECT_EQ(outcome.action, Action::Move) << c.key;
        EXPECT_EQ(outcome.place, c.place) << c.key << " shift " << c.shift;
    }
    EXPECT_EQ(mosaic::TileKeyDown(KeyA, 0, false, 16, at).action, Action::Nothing);
    EXPECT_EQ(mosaic::TileKeyDown(Delete, Shift, false, 16, at).action, Action::Delete);
    // Off the grid, the place is not snapped.
    EXPECT_EQ(mosaic::TileKeyDown(Right, 0, false, 16, {250, 479}).place, (TilePlace{265, 479}));
}

TEST_F(TileMovesTest, TheSliderTakesAnySizeWithinItsRange) {
    // The sign is dropped, so "-50" shows 50, and text without a number shows the lower bound. 1e9
    // does not fit an int16_t, so the range has to be applied before the result is narrowed.
    const struct {
        const char* size;
        int16_t shown;
    } cases[] = {
        {"100", 100}, {"10", 10}, {"800", 800}, {"900", 800}, {"5", 10},     {"-50", 50},
        {"62.5", 62}, {"", 10},   {"big", 10},  {"1e9", 800}, {"-1e9", 800},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mosaic::SliderSizeOf(c.size, 10, 800), c.shown) << '"' << c.size << '"';
}

} // namespace
