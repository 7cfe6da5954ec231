// The page refuses what would take its tiles' looks past the fitting and the
// turning that an opening of its saved mosaic takes, so that every mosaic it
// saves opens again.
#include "mosaic/model/tests/MosaicFixture.h"

#include "core/model/clsMemMan.h"
#include "mosaic/model/MosaicLimits.h"

#include <functional>

using mosaictest::MosaicTest;

namespace {

// A tile of the parent that looks so, as a document or a clone describes it.
std::string described(const std::string& id, int size, int rotate = 0, bool flip = false) {
    return "Flip=" + std::string(flip ? "True" : "False") + ";Flop=False;ID=" + id +
           ";Left=0;Order=50000000;Rotate=" + std::to_string(rotate) + ";Size=" + std::to_string(size) + ";Top=0";
}

TEST_F(MosaicTest, LooksAreRefusedPastTheFittingAndTurningAnOpeningTakes) {
    // A 2-megapixel parent fitted into 15 sides (Sizes 10 to 150), and a
    // 4096-pixel one into 1024 only: the fitting 31,461,376 pixels, one
    // parent side less than the 33,554,432 an opening takes.
    const std::string large = addParent(Qt::red, 2048, 1024);
    const std::string small = addParent(Qt::blue);
    std::vector<int16_t> largeTiles;
    for (int size = 10; size <= 150; size += 10)
        largeTiles.push_back(addTile(large, "Size=" + std::to_string(size)));
    const int16_t sharedSide = addTile(large, "Size=150");
    const int64_t fitting = 15 * 2048 * 1024 + 64 * 64;
    // The small parent's 1024-pixel looks: plain; turned by 1 to 7 degrees
    // (4 squares and a call each, the first by two tiles); a half and a three
    // quarter turn and a mirroring left to right (a square and a call each):
    // 32,546,816 pixels, less than one more square and call short of the
    // 33,554,432 an opening takes.
    const int16_t plain = addTile(small, "Size=800");
    addTile(small, "Size=800");
    const int16_t sharedTurn = addTile(small, "Size=800;Rotate=1");
    int16_t uniqueTurn = -1;
    for (int degrees = 1; degrees <= 7; ++degrees)
        uniqueTurn = addTile(small, "Size=800;Rotate=" + std::to_string(degrees));
    for (const char* look : {"Rotate=180", "Rotate=270", "Flop=True"})
        addTile(small, std::string("Size=800;") + look);
    constexpr int64_t Square = 1024 * 1024;
    constexpr int64_t Call = mosaic::CallPixels;
    const int64_t turning = 7 * (4 * Square + Call) + 3 * (Square + Call);
    ASSERT_EQ(mosaic::MaxTurnPixels - turning, 1007616);
    ASSERT_TRUE(errors.empty());

    model->setTileSelected(plain, true);
    model->setDirty(false);
    const auto turnRefusal = [](int64_t pixels) {
        return "Turning and mirroring the mosaic's tiles would take " + std::to_string(pixels) +
               " pixels; the page takes 33554432.";
    };
    const auto fittingRefusal = [](int64_t pixels) {
        return "Fitting the parent pictures into the mosaic's tile sizes would take " + std::to_string(pixels) +
               " pixels; the page takes 33554432.";
    };

    const struct {
        const char* what;
        std::function<void()> command;
        std::string reason;
    } refused[] = {
        {"a quarter turn", [&] { model->RotateCurrentTileClockWise(); }, turnRefusal(turning + Square + Call)},
        {"a mirroring", [&] { model->FlipCurrentTile(); }, turnRefusal(turning + Square + Call)},
        {"a new tile turned by another angle",
         [&] { EXPECT_EQ(model->AddTile(small, described(small, 800, 45)), -1); },
         turnRefusal(turning + 4 * Square + Call)},
        {"a turned tile resized (its look kept by another tile)",
         [&] { EXPECT_FALSE(model->MayResizeTile(sharedTurn, "790")); },
         turnRefusal(turning + 4 * 1011 * 1011 + Call)},
        {"a new tile of the large parent's 16th side",
         [&] { EXPECT_EQ(model->AddTile(large, described(large, 160)), -1); },
         fittingRefusal(fitting + 2048 * 1024)},
        {"a tile resized to the large parent's 16th side (its side kept by another tile)",
         [&] { EXPECT_FALSE(model->MayResizeTile(sharedSide, "160")); }, fittingRefusal(fitting + 2048 * 1024)},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        expectRefused(c.command, c.reason);
        EXPECT_EQ(model->CurrentTile(), plain);
        EXPECT_FALSE(model->Dirty());
    }

    // Looks and sides already asked cost nothing more, and a deleted tile
    // frees its own.
    errors.clear();
    reasons.clear();
    model->RotateCurrentTileAntiClockWise(); // -90 degrees: the three quarter turn's look
    EXPECT_EQ(model->TileSlots().at(static_cast<size_t>(plain)).values().Values("Rotate"), "-90");
    EXPECT_TRUE(model->MayResizeTile(largeTiles[1], "160")) << "its own side goes";
    model->DeleteTile(uniqueTurn);
    EXPECT_NE(model->AddTile(small, described(small, 800, 45)), -1);
    model->DeleteTile(largeTiles.front());
    EXPECT_NE(model->AddTile(large, described(large, 160)), -1);
    EXPECT_TRUE(errors.empty());

    // Saved right up to the bounds, the mosaic opens, and asks what the
    // page counted.
    const std::string file = path("looks.vjMos");
    ASSERT_TRUE(model->SaveMosaic(file));
    clsMemMan store;
    ASSERT_TRUE(store.Restore(file));
    mosaic::DocumentDemands demands = mosaic::MeasureDocument(store, {15, 15});
    mosaic::MeasureParents(demands, {{large, 2048 * 1024}, {small, 64 * 64}});
    EXPECT_EQ(demands.turnPixels, turning);
    EXPECT_EQ(demands.fittingPixels, fitting);
    EXPECT_TRUE(model->OpenMosaic(file));
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(model->AddTile(small, described(small, 800, 0, true)), -1);
    EXPECT_EQ(model->AddTile(large, described(large, 170)), -1);
    EXPECT_EQ(reasons, (std::vector<std::string>{turnRefusal(turning + Square + Call),
                                                 fittingRefusal(fitting + 2048 * 1024)}));
}

} // namespace
