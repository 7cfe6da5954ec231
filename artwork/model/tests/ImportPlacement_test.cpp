// Placing an imported picture on the design grid: snapping, the crop
// buttons, the crop of one side, the resize box and the caption.
#include "artwork/model/ImportPlacement.h"

#include <gtest/gtest.h>

using artwork::CropPlan;
using artwork::PictureSide;
using artwork::PlacedBox;

TEST(ImportPlacement, SnapsTowardZeroAndClampsFitBoxes) {
    const std::pair<int32_t, int32_t> snaps[] = {{-7, -5}, {-3, 0}, {7, 5}, {12, 10}, {10, 10}, {0, 0}, {-10, -10}};
    for (const auto& [position, snapped] : snaps)
        EXPECT_EQ(artwork::SnapToCell(position, 5), snapped) << position;
    EXPECT_EQ(artwork::SnapToCell(-7, 0), -7);

    EXPECT_EQ(artwork::ClampFitSide(3), 10);
    EXPECT_EQ(artwork::ClampFitSide(150), 150);
    EXPECT_EQ(artwork::ClampFitSide(2000), 800);
    EXPECT_EQ(artwork::PlacementCaption("Import from clipboard...", 150, 8), "Import from clipboard... (150x8)");
}

TEST(ImportPlacement, CropButtonsFollowTheSidesThatHangOver) {
    // A 401 x 401 grid of 50-pixel cells.
    const std::pair<PlacedBox, std::array<bool, 4>> cases[] = {
        {{0, 0, 400, 400}, {false, false, false, false}},  {{0, -50, 100, 100}, {true, false, false, false}},
        {{350, 0, 100, 100}, {false, true, false, false}}, {{0, 350, 100, 100}, {false, false, true, false}},
        {{-50, 0, 100, 100}, {false, false, false, true}}, {{-50, -50, 500, 500}, {true, true, true, true}},
    };
    for (const auto& [box, states] : cases)
        EXPECT_EQ(artwork::CropButtonStates(box, 401, 401), states) << box.left << "," << box.top;
}

TEST(ImportPlacement, CropKeepsThePartOverTheGrid) {
    // An 8 x 8 grid of 50-pixel cells; a 10 x 6 picture shown 500 x 300.
    const auto plan = [](PictureSide side, PlacedBox box) {
        return artwork::PlanCrop(side, box, 50, 8, 8, 10, 6, 401, 401);
    };
    // Two rows above the grid go; the rest moves to the top.
    EXPECT_EQ(plan(PictureSide::Top, {0, -100, 500, 300}), (CropPlan{0, 2, 10, 4, 0, 0}));
    // Columns beyond the eighth go.
    EXPECT_EQ(plan(PictureSide::Right, {100, 0, 500, 300}), (CropPlan{0, 0, 6, 6, 100, 0}));
    EXPECT_EQ(plan(PictureSide::Bottom, {0, 200, 500, 300}), (CropPlan{0, 0, 10, 4, 0, 200}));
    EXPECT_EQ(plan(PictureSide::Left, {-150, 50, 500, 300}), (CropPlan{3, 0, 7, 6, 0, 50}));
}

TEST(ImportPlacement, CropOfASideOnTheGridOrWhollyBeyondStaysInsideThePicture) {
    const auto plan = [](PictureSide side, PlacedBox box) {
        return artwork::PlanCrop(side, box, 50, 8, 8, 4, 4, 401, 401);
    };
    // Nothing hangs over: no crop at all (the buttons may be stale).
    for (int side = 0; side < 4; ++side)
        EXPECT_FALSE(plan(static_cast<PictureSide>(side), {50, 50, 200, 200})) << side;
    // Wholly above, left of, right of or below the grid: one row or column
    // of the picture is left, never pixels from outside it.
    EXPECT_EQ(plan(PictureSide::Top, {0, -400, 200, 200}), (CropPlan{0, 3, 4, 1, 0, 0}));
    EXPECT_EQ(plan(PictureSide::Left, {-600, 0, 200, 200}), (CropPlan{3, 0, 1, 4, 0, 0}));
    EXPECT_EQ(plan(PictureSide::Right, {500, 0, 200, 200}), (CropPlan{0, 0, 1, 4, 500, 0}));
    EXPECT_EQ(plan(PictureSide::Bottom, {0, 450, 200, 200}), (CropPlan{0, 0, 4, 1, 0, 450}));
}

TEST(ImportPlacement, ResizeBoxAndTheSizeSlidersMaximum) {
    EXPECT_EQ(artwork::ResizedSide(300, 200, 2), 300);
    EXPECT_EQ(artwork::ResizedSide(300, 50, 2), 75);
    EXPECT_EQ(artwork::ResizedSide(150, 55, 20), 4); // 4.125
    EXPECT_EQ(artwork::ResizedSide(100, 50, 20), 2); // 2.5 goes to the even 2
    EXPECT_EQ(artwork::SizeSliderMaxAfterResize(800, 200), 100);
    EXPECT_EQ(artwork::SizeSliderMaxAfterResize(200, 800), 100);
    EXPECT_EQ(artwork::SizeSliderMaxAfterResize(799, 799), 200);
}
