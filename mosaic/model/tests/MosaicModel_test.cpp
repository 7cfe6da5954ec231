/*
 * Exercises the mosaic model through its commands: numbering, rendering, the pixel budgets,
 * stacking, selection, the dirty mark and failures of the image server. A test typically adds
 * parents and tiles, clears the record of the server or the sink where it matters, gives a command
 * and then reads the model's slots, the recorded calls and the messages. setTileValue does not
 * render, so a test that needs the picture to follow calls RenderTile afterwards. Tiles are named
 * by element, their index in TileSlots(), which stays the same when other tiles are deleted.
 */
#include "mosaic/model/tests/MosaicFixture.h"

#include "platform/gui/Screen.h"

#include <QImage>
#include <algorithm>
#include <functional>

using mosaictest::MosaicTest;
using mosaictest::solidPicture;

namespace {

// The tile's picture as the server gave it: its pixel size.
QSize pictureSize(const MosaicTile& tile) { return tile.picture.image().size(); }

TEST_F(MosaicTest, FirstNumbersOfANewMosaic) {
    model->NewMosaic();
    const std::string id = addParent(Qt::red);
    EXPECT_EQ(id, "000000");
    const int16_t first = model->AddTile(id);
    // The first tile takes Order 50000001 and UID 000001, while parent IDs start at 000000. Order
    // counts up for tiles laid on top and down for tiles sent to the back, so the second tile's
    // 50000002 becomes 49999999 once it goes behind the first.
    EXPECT_EQ(tile(first).values().AllValues(),
              "Flip=False;Flop=False;ID=000000;Left=0;Order=50000001;Rotate=0;Size=100;Top=0;UID=000001");
    const int16_t second = model->AddTile(id);
    EXPECT_EQ(value(second, "UID"), "000002");
    EXPECT_EQ(value(second, "Order"), "50000002");
    model->TileToBack(second);
    EXPECT_EQ(value(second, "Order"), "49999999");
    EXPECT_EQ(model->TileStack().front(), second);
    EXPECT_EQ(addParent(Qt::blue), "000001");
}

TEST_F(MosaicTest, TilesRenderIntoTheSquareOfTheirSize) {
    struct Case {
        const char* size;
        int side;
    };
    // A tile's side is Size times 128 / 100, rounded to the nearest pixel: 10 gives 12.8 and so
    // 13, 33 gives 42.24 and so 42, 800 gives 1024.
    const Case cases[] = {{"100", 128}, {"10", 13}, {"33", 42}, {"800", 1024}};
    const std::string id = addParent(Qt::red, 30, 30);
    for (const Case& c : cases) {
        const int16_t index = addTile(id, std::string("Size=") + c.size);
        EXPECT_EQ(pictureSize(tile(index)), QSize(c.side, c.side)) << c.size;
        EXPECT_EQ(tile(index).place.size(), QSize(c.side, c.side)) << c.size;
    }
    // A landscape parent fills the width of the square.
    const std::string wide = addParent(Qt::blue, 200, 100);
    // The shape is kept, so 200 by 100 becomes 128 by 64 and not the full square.
    EXPECT_EQ(pictureSize(tile(model->AddTile(wide))), QSize(128, 64));
}

TEST_F(MosaicTest, ArtWorkRendersSmoothlyAndDesignsPlainly) {
    const std::string design = addParent(Qt::red);
    const std::string artWork = addParent(Qt::blue, 64, 64, true);
    // The calls made for the parents are dropped here, so that modes holds one entry for each
    // tile's fitting.
    server->reset();
    model->AddTile(design);
    model->AddTile(artWork);
    std::vector<int32_t> modes;
    for (const auto& call : server->calls)
        if (call.method == "imh08")
            modes.push_back(call.whole(3));
    // Argument 3 of imh08 is the fitting mode: 10 for a design and 11 for art work, in the order
    // the tiles were added.
    EXPECT_EQ(modes, (std::vector<int32_t>{10, 11}));
}

TEST_F(MosaicTest, RenderingResizesThenTurnsThenFlipsThenFlops) {
    const std::string id = addParent(Qt::red, 200, 100);
    const int16_t index = model->AddTile(id);
    // (A size not rendered yet: the parent's picture, kept, is fitted anew.)
    for (const auto& [name, given] :
         {std::pair{"Size", "50"}, {"Rotate", "90"}, {"Flip", "True"}, {"Flop", "True"}})
        model->setTileValue(index, name, given);
    // AddTile has already converted the parent and made its 128-pixel fitting. With the record
    // cleared, only the work for the new values remains: one fitting to 64 pixels, then a turn, a
    // flip and a flop, each on the result of the step before.
    server->reset();
    ASSERT_TRUE(model->RenderTile(index));
    EXPECT_EQ(server->described(), (std::vector<std::string>{
                                       "imh08(64, len, @in, 10, 64)",
                                       "imh15(len, @1, rotate, 90, 0)",
                                       "imh15(len, @2, flip, 0, 0)",
                                       "imh15(len, @3, flop, 0, 0)",
                                   }));
    // The fitting gives 64 by 32; the quarter turn swaps the sides and the two mirrorings leave
    // them.
    EXPECT_EQ(pictureSize(tile(index)), QSize(32, 64));
}

TEST_F(MosaicTest, AParentIsConvertedOnceEachSizeFittedOnceAndEachLookMadeOnce) {
    const std::string id = addParent(Qt::red, 200, 100);
    const std::string other = addParent(Qt::blue, 100, 200, true);
    server->reset();
    const int16_t first = model->AddTile(id);
    const int16_t second = model->AddTile(id);
    addTile(id, "Size=50");
    addTile(id, "Rotate=90");
    model->AddTile(other);
    model->setTileSelected(second, true);
    model->FlipCurrentTile();
    model->FlipCurrentTile(); // back to the first tile's look
    // One conversion of each parent's whole picture, one fitting of each
    // size and mode, one turn and one flip: the rest is kept.
    EXPECT_EQ(server->callsTo("imh07"), 2);
    // The three are the first parent at 128 and at 64 pixels, and the second parent at 128 in the
    // art work mode. The second tile, the turned one and the flipped one reuse the first parent's
    // 128-pixel fitting.
    EXPECT_EQ(server->callsTo("imh08"), 3);
    // The second flip asks for a look already made, so it costs no call.
    EXPECT_EQ(server->callsTo("imh15"), 2);
    // Tiles that look alike share their pixels.
    EXPECT_EQ(tile(first).picture.image().constBits(), tile(second).picture.image().constBits());
    EXPECT_TRUE(errors.empty());
}

TEST_F(MosaicTest, TurnSequences) {
    const std::string id = addParent(Qt::red, 200, 100);
    const int16_t index = model->AddTile(id);
    model->setTileSelected(index, true);
    std::vector<std::string> clockwise;
    for (int turn = 0; turn < 4; ++turn) {
        model->RotateCurrentTileClockWise();
        clockwise.push_back(value(index, "Rotate"));
    }
    // A clockwise turn comes back to 0 at 360; turning the other way, below, is not wrapped and
    // runs on to -450.
    EXPECT_EQ(clockwise, (std::vector<std::string>{"90", "180", "270", "0"}));

    std::vector<std::string> anticlockwise;
    std::vector<QSize> sizes;
    for (int turn = 0; turn < 5; ++turn) {
        model->RotateCurrentTileAntiClockWise();
        anticlockwise.push_back(value(index, "Rotate"));
        sizes.push_back(pictureSize(tile(index)));
    }
    EXPECT_EQ(anticlockwise, (std::vector<std::string>{"-90", "-180", "-270", "-360", "-450"}));
    EXPECT_EQ(sizes[3], QSize(128, 64)); // -360 shows it unturned
    EXPECT_EQ(sizes[4], QSize(64, 128)); // -450 like 270

    model->setTileValue(index, "Rotate", "-90");
    model->RotateCurrentTileClockWise();
    EXPECT_EQ(value(index, "Rotate"), "0");

    model->FlipCurrentTile();
    model->FlopCurrentTile();
    model->FlopCurrentTile();
    // AllValues() lists the names in alphabetical order, so position 0 means that Flip and Flop
    // lead the text. Two flops cancel out, while the single flip stays.
    EXPECT_EQ(tile(index).values().AllValues().find("Flip=True;Flop=False"), 0u);
    EXPECT_TRUE(errors.empty());
}

TEST_F(MosaicTest, TheSamePictureIsAddedOnce) {
    addParent(Qt::red);
    model->setDirty(false);
    model->AddItem(solidPicture(64, 64, Qt::red), false);
    // Parents() gives the last index and not a count: 0 here means one parent, and 1 after the
    // next picture means two.
    EXPECT_EQ(model->Parents(), 0);
    EXPECT_FALSE(model->Dirty());
    addParent(Qt::red, 64, 32); // another picture
    EXPECT_EQ(model->Parents(), 1);
    EXPECT_TRUE(model->Dirty());
}

TEST_F(MosaicTest, ParentsAreRefusedPastThePixelsTheOpeningTakes) {
    // 8,388,608 pixels: all an opening takes.
    addParent(Qt::red, 2048, 4095);
    // 2048 * 4095 is 8,386,560 pixels, and these 64 * 32 = 2,048 fill the rest exactly.
    addParent(Qt::green, 64, 32);
    ASSERT_EQ(model->Parents(), 1);
    model->setDirty(false);
    // The duplicate test has to come before the pixel test: counted as new, this picture would
    // need 2,048 pixels where none are left and be refused with a message.
    model->AddItem(solidPicture(64, 32, Qt::green), false);
    EXPECT_TRUE(errors.empty()) << "a picture already there is no new parent";
    model->AddItem(solidPicture(1, 1, Qt::blue), false);
    EXPECT_EQ(errors, std::vector<int16_t>{230});
    EXPECT_EQ(reasons, std::vector<std::string>{"The mosaic's parent pictures need 8388609 pixels; the page takes "
                                                "8388608."});
    EXPECT_EQ(model->Parents(), 1);
    EXPECT_FALSE(model->Dirty());
}

TEST_F(MosaicTest, EachPictureIsEncodedForTheDuplicateTestOnce) {
    for (int red = 0; red < 8; ++red)
        addParent(QColor(red * 30, 0, 0));
    // The eight earlier pictures have been encoded by now. If a comparison encoded them again, the
    // count below would rise by as many as were compared.
    server->reset();
    addParent(Qt::green);
    model->AddItem(solidPicture(64, 64, Qt::green), false); // the same picture: refused
    int encodings = 0;
    // imh07 also serves the conversion of a parent for rendering, so the JPG argument is what
    // picks out the encodings for the duplicate test.
    for (const auto& call : server->calls)
        encodings += call.method == "imh07" && call.text(2) == "JPG" ? 1 : 0;
    EXPECT_EQ(encodings, 2); // each new picture once; the parents' are kept
    EXPECT_EQ(model->Parents(), 8);
}

TEST_F(MosaicTest, ACloneLiesAGridStepAwayOnTopOfEveryTile) {
    model->setGridSize(16);
    const std::string id = addParent(Qt::red);
    const int16_t source = addTile(id, "Top=300;Left=150;Rotate=90");
    const int16_t other = model->AddTile(id);
    model->setTileSelected(source, true);
    model->setDirty(false);

    model->CloneTile();

    // The two tiles above hold elements 0 and 1, so the clone gets the next one.
    const int16_t copy = 2;
    // The grid step of 16 pixels is 16 * 15 = 240 twips: Top becomes 300 + 240 = 540 and Left 150
    // + 240 = 390.
    EXPECT_EQ(value(copy, "Top"), "540");
    EXPECT_EQ(value(copy, "Left"), "390");
    EXPECT_EQ(value(copy, "Rotate"), "90");
    // A clone keeps its source's UID, so a UID does not tell two tiles apart; the element does.
    EXPECT_EQ(value(copy, "UID"), value(source, "UID"));
    EXPECT_EQ(tile(copy).place.topLeft(), tile(source).place.topLeft() + QPoint(16, 16));
    EXPECT_EQ(model->TileStack().back(), copy);
    EXPECT_GT(std::stoi(value(copy, "Order")), std::stoi(value(other, "Order")));
    // The source loses its selection and the copy does not take it over.
    EXPECT_EQ(model->CurrentTile(), -1);
    EXPECT_TRUE(model->Dirty());
}

TEST_F(MosaicTest, TilesAreRefusedPastThePixelsTheOpeningOfTheirMosaicTakes) {
    // Tiles asking 16,046 pixels less than the budget: 63 of Size 800
    // (1024-pixel squares), 63 of Size 100 (128) and 2 of Size 10 (13).
    const std::string big = addParent(Qt::red);
    const std::string middle = addParent(Qt::green);
    const std::string small = addParent(Qt::blue);
    // The small tiles have to come first. Added last, the second of them would find 16,046 + 169 =
    // 16,215 pixels of room, but needs 16,384 while it is still at Size 100, and would be refused.
    std::vector<int16_t> bigTiles, middleTiles, smallTiles;
    // (Each is added at Size 100 first.)
    for (int tile = 0; tile < 2; ++tile)
        smallTiles.push_back(addTile(small, "Size=10"));
    for (int tile = 0; tile < 63; ++tile) {
        bigTiles.push_back(addTile(big, "Size=800"));
        middleTiles.push_back(model->AddTile(middle));
    }
    // 66,060,288 + 1,032,192 + 338 = 67,092,818 pixels. Without the two small tiles a 64th tile of
    // Size 100 would fit exactly; their 338 pixels are what makes it fail.
    const int64_t held = 63 * 1024 * 1024 + 63 * 128 * 128 + 2 * 13 * 13;
    ASSERT_EQ(mosaic::MaxTilePixels - held, 16046);
    model->setTileSelected(middleTiles.front(), true);
    model->setDirty(false);
    const auto refusal = [](int64_t pixels) {
        return "The mosaic's tiles would need " + std::to_string(pixels) + " pixels; the page takes 67108864.";
    };

    // asked is the growth and not the new size: a small tile resized to 100 gives back its 169
    // pixels and takes 16,384, which is 16,215 more and past the 16,046 left. The reset is judged
    // as a whole, at 32,430 pixels, and neither tile is changed.
    const struct {
        const char* what;
        std::function<void()> command;
        int64_t asked;
    } refused[] = {
        {"a new tile", [&] { EXPECT_EQ(model->AddTile(middle), -1); }, 128 * 128},
        {"a clone", [&] { model->CloneTile(); }, 128 * 128},
        {"the small tiles reset to Size 100", [&] { model->ResetChildren(small); }, 2 * (128 * 128 - 13 * 13)},
        {"a small tile resized to 100", [&] { EXPECT_FALSE(model->MayResizeTile(smallTiles[0], "100")); },
         128 * 128 - 13 * 13},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        // held stays right from row to row because a refused command leaves the tiles as they
        // were, which expectRefused checks.
        expectRefused(c.command, refusal(held + c.asked));
        EXPECT_EQ(model->CurrentTile(), middleTiles.front());
        EXPECT_FALSE(model->Dirty());
    }

    // Within the budget, as the opening counts it.
    errors.clear();
    // 115 * 115 - 169 = 13,056 pixels more, within the 16,046 left.
    EXPECT_TRUE(model->MayResizeTile(smallTiles[0], "90")) << "115 pixels a side fit";
    EXPECT_TRUE(model->MayResizeTile(bigTiles[0], "799")) << "a tile made smaller";
    model->DeleteTile(middleTiles.back());
    EXPECT_NE(model->AddTile(middle), -1) << "a deleted tile leaves its room";
    EXPECT_TRUE(errors.empty());
    const std::string file = path("full.vjMos");
    ASSERT_TRUE(model->SaveMosaic(file));
    EXPECT_TRUE(model->OpenMosaic(file));
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(model->Children(), 63 + 63 + 2);
    // One tile went and one came, so the saved mosaic has as little room as before, 16,046 pixels,
    // and another tile of Size 100 needs 16,384.
    EXPECT_EQ(model->AddTile(middle), -1) << "the opened mosaic counts its tiles' pixels";
    EXPECT_EQ(errors, std::vector<int16_t>{230});
}

TEST_F(MosaicTest, DeletedTilesFreeTheirElementForTheNextTile) {
    const std::string id = addParent(Qt::red);
    for (int i = 0; i < 3; ++i)
        model->AddTile(id);
    model->DeleteTile(1);
    // The element stays in the list, emptied, so the tiles after it keep their indexes. The next
    // AddTile fills it and the list does not grow.
    EXPECT_EQ(tile(1).values().AllValues(), "");
    EXPECT_FALSE(tile(1).visible);
    EXPECT_TRUE(tile(1).picture.isEmpty());
    EXPECT_EQ(model->AddTile(id), 1);
    EXPECT_EQ(model->TileSlots().size(), 3u);
}

TEST_F(MosaicTest, FreedElementsAreTakenLowestFirstAndTilesCountedAsTheyChange) {
    const std::string a = addParent(Qt::red);
    const std::string b = addParent(Qt::blue);
    for (const std::string& id : {a, b, a, b, a})
        model->AddTile(id);
    // Elements 0, 2 and 4 belong to a, 1 and 3 to b. Freeing 3 before 1 shows that the next tile
    // takes the lowest free element and not the one freed first.
    model->DeleteTile(3);
    model->DeleteTile(1);
    EXPECT_EQ(model->CountChildren(b), 0);
    EXPECT_EQ(model->ParentSlots()[1].caption, "No children");
    EXPECT_EQ(model->AddTile(b), 1);
    EXPECT_EQ(model->AddTile(b), 3);
    EXPECT_EQ(model->AddTile(a), 5);
    // Tile 0 changes parents without a rendering: a is left with 2, 4 and 5, and b has 0, 1 and 3.
    // The counts and captions have to follow the change of ID alone.
    model->setTileValue(0, "ID", b); // given to the other parent
    EXPECT_EQ(model->CountChildren(a), 3);
    EXPECT_EQ(model->CountChildren(b), 3);
    EXPECT_EQ(model->ParentSlots()[0].caption, "3 children");
    EXPECT_EQ(model->ParentSlots()[1].caption, "3 children");
    EXPECT_EQ(model->Children(), 6);
    model->DeleteChildren(b);
    // A free element has an empty ID, so asking for the children of the empty ID counts the
    // elements just freed: 0, 1 and 3.
    EXPECT_EQ(model->CountChildren(""), 3); // the free elements
    EXPECT_EQ(model->AddTile(a), 0);
}

TEST_F(MosaicTest, ChildrenToBackLowersThemInIndexOrder) {
    const std::string a = addParent(Qt::red);
    const std::string b = addParent(Qt::blue);
    for (const std::string& id : {a, a, b, a, a, b})
        model->AddTile(id);
    model->ChildrenToBack(b);
    // Tile 2 goes to the back first and tile 5 then goes behind it, so the higher element ends up
    // lowest and the two swap their order.
    EXPECT_EQ(model->TileStack()[0], 5);
    EXPECT_EQ(model->TileStack()[1], 2);
    EXPECT_LT(std::stoi(value(5, "Order")), std::stoi(value(2, "Order")));
    EXPECT_LT(std::stoi(value(2, "Order")), std::stoi(value(0, "Order")));
    // The parent's tiles are shown.
    EXPECT_EQ(model->HighlightSlots().size(), 2u);

    model->ChildrenToFront(a);
    // The tiles are raised in the order 0, 1, 3, 4, so the last one raised lies on top.
    EXPECT_EQ(model->TileStack().back(), 4);
}

// The page is told of a parent's tiles going to the front or back once,
// whatever their number, and not tile by tile.
TEST_F(MosaicTest, ParentsTilesRestackInOneReport) {
    const std::string a = addParent(Qt::red);
    const std::string b = addParent(Qt::blue);
    for (const std::string& id : {a, b, a, b, a})
        model->AddTile(id);
    for (const auto command : {&MosaicModel::ChildrenToFront, &MosaicModel::ChildrenToBack}) {
        sink->calls.clear();
        (model.get()->*command)(a);
        EXPECT_EQ(std::count(sink->calls.begin(), sink->calls.end(), "TilesRestacked"), 1);
        const auto perTile = [](const std::string& call) {
            // TilesRestacked begins with Tile as well and has to be kept out of the count of
            // reports on single tiles.
            return call.starts_with("Tile") && call != "TilesRestacked";
        };
        EXPECT_EQ(std::count_if(sink->calls.begin(), sink->calls.end(), perTile), 0);
    }
    // Going to the front gives 1, 3, 0, 2, 4. Going to the back then lowers 0, 2 and 4 in turn,
    // each behind the one before, which gives 4, 2, 0, 1, 3.
    EXPECT_EQ(model->TileStack(), (std::vector<int16_t>{4, 2, 0, 1, 3}));
    // The stacking numbers kept at hand, which a save orders the tiles by,
    // are those stored.
    for (int16_t index = 0; index < 5; ++index)
        EXPECT_EQ(tile(index).Order(), std::stoi(value(index, "Order"))) << index;
}

// A mosaic whose parents' tiles lie among each other, in a stack mixed up
// by earlier commands, with free elements among them; the first parent's ID.
std::string mixedMosaic(MosaicModel& model) {
    // The model has to be new, since the IDs below are written out as the first two it gives. In
    // the end a has elements 0, 2, 5, 6 and 8 and b has 1 and 4, while 3 and 7 are free; the stack
    // from back to front is 2, 5, 0, 4, 6, 8, 1.
    model.AddItem(solidPicture(64, 64, Qt::red), false);
    model.AddItem(solidPicture(40, 20, Qt::blue), true);
    const std::string a = "000000";
    const std::string b = "000001";
    for (const std::string& id : {a, b, a, a, b, a, a, b, a})
        model.AddTile(id);
    model.DeleteTile(3);
    model.DeleteTile(7);
    model.TileToBack(5);
    model.TileToFront(1);
    model.TileToBack(2);
    for (const int16_t tile : {2, 4, 6}) {
        model.setTileValue(tile, "Left", std::to_string(tile * 150));
        model.setTileValue(tile, "Size", "50");
        model.RenderTile(tile);
    }
    model.setTileValue(6, "Rotate", "90");
    model.RenderTile(6);
    return a;
}

// What the model holds and shows, to compare two models by.
std::vector<std::string> stateOf(MosaicModel& model) {
    // Reading the state also changes it: the last step moves tile 0 to the front and to the back
    // to bring out the numbers that come next. Call this once for a model, after everything else.
    std::vector<std::string> state;
    for (const int16_t index : model.TileStack())
        state.push_back("stacked " + std::to_string(index));
    for (const MosaicTile& tile : model.TileSlots())
        state.push_back(tile.values().AllValues() + " at " + std::to_string(tile.place.x()) + "," +
                        std::to_string(tile.place.y()) + " " + std::to_string(tile.place.width()) + "x" +
                        std::to_string(tile.place.height()) + (tile.visible ? " shown" : "") +
                        (tile.enabled ? " enabled" : "") + (tile.selected ? " selected" : ""));
    for (const MosaicParent& parent : model.ParentSlots())
        state.push_back(parent.caption);
    for (const MosaicHighlight& highlight : model.HighlightSlots())
        state.push_back("overlay " + std::to_string(highlight.place.x()) + "," + std::to_string(highlight.place.y()));
    // This is read before the moves below, because restacking a tile marks the mosaic dirty
    // itself.
    state.push_back(model.Dirty() ? "dirty" : "clean");
    // The next stacking numbers each way.
    model.TileToFront(0);
    model.TileToBack(0);
    state.push_back(model.TileSlots()[0].values().AllValues());
    return state;
}

// The commands on all the tiles of a parent do what doing it to each tile in
// turn, lowest element first, does.
TEST_F(MosaicTest, ParentCommandsDoWhatTheirTilesOneByOneDo) {
    struct Case {
        const char* command;
        std::function<void(MosaicModel&, const std::string& id)> whole;
        std::function<void(MosaicModel&, int16_t tile)> eachTile;
        bool showsChildren;
    };
    const Case cases[] = {
        {"children to front", &MosaicModel::ChildrenToFront, &MosaicModel::TileToFront, true},
        {"children to back", &MosaicModel::ChildrenToBack, &MosaicModel::TileToBack, true},
        {"delete children", &MosaicModel::DeleteChildren, &MosaicModel::DeleteTile, false},
        {"reset children", &MosaicModel::ResetChildren,
         [](MosaicModel& m, int16_t tile) {
             m.ResetTileValues(tile);
             m.RenderTile(tile);
         },
         true},
    };
    for (const Case& c : cases) {
        // Both models come from services(), so they share the server and the errors, yet each has
        // its own tiles, stack and numbers. The same preparation brings them to the same state, so
        // that a difference at the end comes from the commands.
        MosaicModel whole(services());
        MosaicModel oneByOne(services());
        const std::string id = mixedMosaic(whole);
        mixedMosaic(oneByOne);
        for (MosaicModel* m : {&whole, &oneByOne}) {
            m->setTileSelected(8, true);
            m->setDirty(false);
        }

        c.whole(whole, id);
        // The steps around the single tiles are done by hand to match what the command on the
        // whole parent leaves behind: the overlays are hidden first, the dirty mark is set along
        // with each tile, and the children are shown at the end unless they were deleted.
        oneByOne.HideHighlights();
        // The order matters, since front and back give out their numbers as the tiles are moved;
        // going from the highest element down would give another stack.
        for (size_t index = 0; index < oneByOne.TileSlots().size(); ++index)
            if (oneByOne.TileSlots()[index].ID() == id) {
                c.eachTile(oneByOne, static_cast<int16_t>(index));
                oneByOne.setDirty(true);
            }
        if (c.showsChildren)
            oneByOne.ShowChildren(id);
        EXPECT_EQ(stateOf(whole), stateOf(oneByOne)) << c.command;
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(MosaicTest, DeletingAParentsTilesChangesItsCaptionOnce) {
    const std::string id = addParent(Qt::red);
    for (int i = 0; i < 4; ++i)
        model->AddTile(id);
    sink->calls.clear();
    model->DeleteChildren(id);
    // Four tiles go, but the caption passes straight from 4 children to none; one report for each
    // tile would make 4 here.
    EXPECT_EQ(std::count(sink->calls.begin(), sink->calls.end(), "ParentChanged 0"), 1);
    EXPECT_EQ(model->ParentSlots()[0].caption, "No children");
}

TEST_F(MosaicTest, QueriesWithoutParents) {
    // Parents(), CurrentParent() and CurrentTile() give indexes, so -1 stands for none;
    // CurrentChildren() and Children() are counts and give 0.
    EXPECT_EQ(model->Parents(), -1);
    EXPECT_EQ(model->CurrentParent(), -1);
    EXPECT_EQ(model->CurrentID(), "");
    EXPECT_EQ(model->CurrentChildren(), 0);
    EXPECT_EQ(model->Children(), 0);
    EXPECT_EQ(model->CurrentTile(), -1);
}

TEST_F(MosaicTest, QueriesFollowTheSelection) {
    const std::string a = addParent(Qt::red);
    const std::string b = addParent(Qt::blue);
    model->AddTile(a);
    model->AddTile(b);
    model->AddTile(b);
    model->setParentSelected(1, true);
    model->setTileSelected(2, true);
    EXPECT_EQ(model->Parents(), 1);
    EXPECT_EQ(model->CurrentParent(), 1);
    EXPECT_EQ(model->CurrentID(), b);
    EXPECT_EQ(model->CurrentChildren(), 2);
    EXPECT_EQ(model->Children(), 3);
    EXPECT_EQ(model->CurrentTile(), 2);
    model->DeselectParents();
    model->DeselectTiles();
    EXPECT_EQ(model->CurrentParent(), -1);
    EXPECT_EQ(model->CurrentTile(), -1);
}

TEST_F(MosaicTest, CaptionsCountTheChildren) {
    const std::string id = addParent(Qt::red);
    EXPECT_EQ(model->ParentSlots()[0].caption, "No children");
    model->AddTile(id);
    EXPECT_EQ(model->ParentSlots()[0].caption, "1 child");
    for (int i = 0; i < 11; ++i)
        model->AddTile(id);
    EXPECT_EQ(model->ParentSlots()[0].caption, "12 children");
}

TEST_F(MosaicTest, DeletingTheMiddleParentMovesTheLastUp) {
    const std::string a = addParent(Qt::red);
    const std::string b = addParent(Qt::green);
    const std::string c = addParent(Qt::blue, 64, 64, true);
    model->AddTile(b);
    model->AddTile(c);
    model->setParentSelected(2, true);
    sink->calls.clear();

    // The parent c moves from slot 2 to slot 1 with its values, picture and caption, so an index
    // held from before may now mean another parent or none, while the ID still holds. The tile of
    // b goes along with its parent, which leaves one.
    model->DeleteParent(b);

    const auto& parents = model->ParentSlots();
    ASSERT_EQ(parents.size(), 2u);
    EXPECT_EQ(parents[0].values.Values("ID"), a);
    EXPECT_EQ(parents[1].values.AllValues(), "AsArtWork=True;ID=" + c);
    EXPECT_EQ(parents[1].picture.image().pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(parents[1].caption, "1 child");
    EXPECT_EQ(model->Children(), 1);
    EXPECT_EQ(model->CurrentParent(), -1); // the selection stayed with the slot that went
    EXPECT_NE(std::find(sink->calls.begin(), sink->calls.end(), "ParentPanelRefresh"), sink->calls.end());
}

TEST_F(MosaicTest, DeletingTheOnlyParentEmptiesItsSlotAndMarksTheChange) {
    const std::string id = addParent(Qt::red);
    model->AddTile(id);
    model->setParentSelected(0, true);
    model->setDirty(false);
    sink->calls.clear();

    model->DeleteParent(id);

    const MosaicParent& slot = model->ParentSlots().at(0);
    // The last slot is emptied and kept, so the size of ParentSlots() does not tell whether there
    // are parents; Parents() does.
    EXPECT_EQ(model->ParentSlots().size(), 1u);
    EXPECT_FALSE(slot.visible);
    EXPECT_FALSE(slot.enabled);
    EXPECT_TRUE(slot.picture.isEmpty());
    EXPECT_TRUE(slot.values.isEmpty());
    EXPECT_EQ(model->Parents(), -1);
    EXPECT_EQ(model->CurrentParent(), -1);
    EXPECT_EQ(model->Children(), 0);
    EXPECT_TRUE(model->Dirty());
    EXPECT_NE(std::find(sink->calls.begin(), sink->calls.end(), "ParentPanelReset"), sink->calls.end());
}

TEST_F(MosaicTest, ShowChildrenLaysOneOverlayOverEachTile) {
    const std::string a = addParent(Qt::red);
    const std::string b = addParent(Qt::blue);
    addTile(a, "Top=150;Left=300");
    model->AddTile(b);
    addTile(a, "Top=600");
    addTile(a, "Size=50");
    model->setTileSelected(0, true);

    model->ShowChildren(a);

    const auto& overlays = model->HighlightSlots();
    ASSERT_EQ(overlays.size(), 3u);
    // Element 1 belongs to b. The overlays are numbered without a gap, so overlay 1 lies over tile
    // 2 and overlay 2 over tile 3.
    const int16_t tiles[] = {0, 2, 3};
    for (size_t member = 0; member < 3; ++member) {
        EXPECT_TRUE(overlays[member].visible);
        EXPECT_EQ(overlays[member].place, tile(tiles[member]).place);
    }
    EXPECT_EQ(model->CurrentTile(), -1);
    // Counting from the end pins the order of the reports: two more follow this one, and a further
    // report added after it would break the check.
    EXPECT_EQ(sink->calls.at(sink->calls.size() - 3), "SizeSliderDisabled");

    model->HideHighlights();
    // One overlay stays in the list, made invisible, so a widget has to go by visible and not by
    // the number of overlays.
    ASSERT_EQ(model->HighlightSlots().size(), 1u);
    EXPECT_FALSE(model->HighlightSlots()[0].visible);
}

TEST_F(MosaicTest, EveryChangeASaveWouldWriteMarksTheMosaicDirty) {
    struct Case {
        const char* change;
        std::function<void(MosaicModel&)> apply;
    };
    // Tile 1 is added after tile 0 and lies on top of it. Tile 0 is therefore the one sent to the
    // front and tile 1 the one sent to the back, so that each of the two commands really changes
    // the stacking.
    const Case cases[] = {
        {"add a tile", [](MosaicModel& m) { m.AddTile("000000"); }},
        {"clone", [](MosaicModel& m) { m.CloneTile(); }},
        {"delete a tile", [](MosaicModel& m) { m.DeleteTile(0); }},
        {"delete the current tile", [](MosaicModel& m) { m.DeleteCurrentTile(); }},
        {"delete children", [](MosaicModel& m) { m.DeleteChildren("000000"); }},
        {"reset children", [](MosaicModel& m) { m.ResetChildren("000000"); }},
        {"rotate", [](MosaicModel& m) { m.RotateCurrentTileClockWise(); }},
        {"rotate back", [](MosaicModel& m) { m.RotateCurrentTileAntiClockWise(); }},
        {"flip", [](MosaicModel& m) { m.FlipCurrentTile(); }},
        {"flop", [](MosaicModel& m) { m.FlopCurrentTile(); }},
        {"tile to front", [](MosaicModel& m) { m.TileToFront(0); }},
        {"tile to back", [](MosaicModel& m) { m.TileToBack(1); }},
        {"children to front", [](MosaicModel& m) { m.ChildrenToFront("000000"); }},
        {"children to back", [](MosaicModel& m) { m.ChildrenToBack("000000"); }},
        {"delete a parent", [](MosaicModel& m) { m.DeleteParent("000001"); }},
        {"delete the last parents",
         [](MosaicModel& m) {
             m.DeleteParent("000001");
             // Cleared in between, so that the mark checked afterwards comes from deleting the one
             // parent left and not from the deletion before it.
             m.setDirty(false);
             m.DeleteParent("000000");
         }},
        {"fit to children", [](MosaicModel& m) { m.FitToChildren(); }},
        {"size", [](MosaicModel& m) { m.MosaicSize(3000, 3000); }},
    };
    for (const Case& c : cases) {
        // Starting afresh puts the numbering back, on which the written IDs 000000 and 000001 and
        // the elements 0 and 1 depend.
        model->NewMosaic();
        addParent(Qt::red);
        addParent(Qt::blue);
        model->AddTile("000000");
        model->AddTile("000000");
        model->setTileSelected(0, true);
        // The preparation marks the mosaic dirty itself, so without this line a command that
        // forgets the mark would still pass.
        model->setDirty(false);
        c.apply(*model);
        EXPECT_TRUE(model->Dirty()) << c.change;
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(MosaicTest, AFailedRenderingKeepsTheTileAsItWasAndIsReportedOnceSayingWhy) {
    const std::string id = addParent(Qt::red, 200, 100);
    const int16_t index = model->AddTile(id);
    model->setTileSelected(index, true);
    // An image's cache key changes when its contents are altered or another image takes its place,
    // so an equal key later shows that the tile still has the picture it started with.
    const qint64 picture = tile(index).picture.image().cacheKey();
    const std::string values = tile(index).values().AllValues();

    struct Case {
        const char* failure;
        std::function<std::string(const testsupport::RecordingImageServer::Call&)> respond;
        std::string reason;
    };
    // (The parent's picture and its fitting into the tile's square are kept
    // from the tile's first rendering: a turn fails only in the turn.)
    const Case cases[] = {
        {"the turn",
         [](const auto& call) {
             return call.method == "imh15" ? core::errorResult("Rotation refused") : testsupport::qtServerAnswer(call);
         },
         "The tile cannot be shown: the image server cannot render it (Rotation refused)."},
        {"no picture",
         [](const auto& call) {
             return call.method == "imh15" ? std::string("not a picture") : testsupport::qtServerAnswer(call);
         },
         "The tile cannot be shown: the image server cannot render it (its result is no picture)."},
    };
    for (const Case& c : cases) {
        server->respond = c.respond;
        errors.clear();
        // Both cases ask for the same turn from 0 to 90. That works because the failure puts the
        // values back, and because a failed result is not kept, so the second case reaches the
        // server again.
        model->RotateCurrentTileClockWise();
        EXPECT_EQ(errors, std::vector<int16_t>{10}) << c.failure;
        EXPECT_EQ(reasons.back(), c.reason) << c.failure;
        EXPECT_EQ(tile(index).picture.image().cacheKey(), picture) << c.failure;
        EXPECT_EQ(tile(index).values().AllValues(), values) << c.failure;
    }
}

TEST_F(MosaicTest, CommandsThatRenderManyTilesReportAFailureOnceSayingWhy) {
    const std::string id = addParent(Qt::red);
    // Tiles of a size of their own, so that their default size is fitted anew.
    for (int i = 0; i < 3; ++i)
        model->AddTile(id, "Flip=False;Flop=False;ID=" + id + ";Left=0;Rotate=0;Size=50;Top=0");
    server->respond = [](const auto& call) {
        return call.method == "imh08" ? core::errorResult("Resizing refused") : testsupport::qtServerAnswer(call);
    };
    model->ResetChildren(id);
    // All three tiles need the refused fitting, yet the command gives one message and not three.
    EXPECT_EQ(errors, std::vector<int16_t>{10});
    EXPECT_EQ(reasons.back(), "The tile cannot be shown: the image server cannot render it (Resizing refused).");

    // A tile whose place cannot be read keeps its values and its picture;
    // the others are reset.
    server->respond = testsupport::qtServerAnswer;
    // The value is spoilt without a rendering, so the tile still shows its old picture when the
    // reset begins.
    model->setTileValue(1, "Top", "x");
    const std::string values = tile(1).values().AllValues();
    const qint64 picture = tile(1).picture.image().cacheKey();
    model->ResetChildren(id);
    // errors is not cleared in between: the first 10 comes from the refused resizing above and the
    // second from tile 1 alone.
    EXPECT_EQ(errors, (std::vector<int16_t>{10, 10}));
    EXPECT_EQ(reasons.back(), "The tile cannot be shown: its place (Top, Left) is no pair of 32-bit numbers.");
    EXPECT_EQ(tile(1).values().AllValues(), values);
    EXPECT_EQ(tile(1).picture.image().cacheKey(), picture);
    for (const int16_t reset : {0, 2}) {
        EXPECT_EQ(value(reset, "Size"), "100");
        EXPECT_EQ(tile(reset).place.size(), QSize(128, 128));
    }
}

TEST_F(MosaicTest, ATileThatCannotBeRenderedIsNotAdded) {
    const std::string id = addParent(Qt::red);
    const std::string unrendered = addParent(Qt::blue);
    model->AddTile(id);
    model->setTileSelected(0, true);
    model->setDirty(false);
    server->failingCall = server->calls.size() + 1; // the conversion of the next tile's parent
    EXPECT_EQ(model->AddTile(unrendered), -1);
    // The failed conversion was not kept, so this attempt asks for it again as its first call and
    // the resize is the second.
    server->failingCall = server->calls.size() + 2; // the resize of the next tile
    EXPECT_EQ(model->AddTile(unrendered), -1);
    EXPECT_EQ(errors, (std::vector<int16_t>{10, 10}));
    EXPECT_EQ(model->Children(), 1);
    EXPECT_FALSE(model->Dirty());
    EXPECT_EQ(model->ParentSlots()[0].caption, "1 child");
    EXPECT_EQ(model->ParentSlots()[1].caption, "No children");

    // A look not made yet: the clone's turn fails.
    model->setTileValue(0, "Rotate", "90");
    // The parent's picture and its fitting are at hand from tile 0, so the turn is the first call
    // the clone makes. Tile 0 was not rendered after its value changed, which is why that turn has
    // not been made yet.
    server->failingCall = server->calls.size() + 1;
    model->CloneTile();
    EXPECT_EQ(errors, (std::vector<int16_t>{10, 10, 10}));
    EXPECT_EQ(model->Children(), 1);
}

TEST_F(MosaicTest, AnUnknownParentOrAValueThatIsNoNumberFailsTheRendering) {
    const std::string id = addParent(Qt::red);
    const int16_t index = model->AddTile(id);
    // Each row spoils one value: an ID no parent has, a Top and a Rotate that are no numbers, a
    // Left too large for 32 bits, and a Flip that is neither True nor False.
    for (const auto& [name, bad] :
         {std::pair{"ID", "999999"}, {"Top", "x"}, {"Left", "1e12"}, {"Rotate", "x"}, {"Flip", "maybe"}}) {
        const std::string good = value(index, name);
        model->setTileValue(index, name, bad);
        EXPECT_FALSE(model->RenderTile(index)) << name;
        // The good value goes back before the next row, so one bad value stands at a time, and the
        // rendering after it shows that a failure leaves the tile usable.
        model->setTileValue(index, name, good);
        EXPECT_TRUE(model->RenderTile(index)) << name;
    }
}

} // namespace
