/*
 * Checks how a mosaic is written to a keyed store file and read back, and what the page keeps when
 * a save or an opening fails. The tests build a page, save it, change entries of the file where
 * they need a special document, and open it in the same or another model. The header entry comes
 * first, then the parent pictures, then the tiles from back to front. Saving converts through
 * server and reading through readingServer, so the recorded calls tell which of the two worked.
 * Parents() is the highest index, -1 when there is none, while Children() is a count.
 */
#include "mosaic/model/tests/MosaicFixture.h"

#include "core/model/clsMemMan.h"
#include "mosaic/model/MosaicLimits.h"
#include "mosaic/model/MosaicNumbers.h"
#include "platform/BackgroundRelease.h"
#include "testsupport/ImageBytes.h"

#include <QFile>
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <thread>

using core::Variant;
using mosaictest::MosaicTest;
using mosaictest::solidPicture;

namespace {

using Type = Variant::Type;

// Returns one value for each column of the store. A name that is not there is recorded as a
// failure without ending the test, and the caller still gets a vector of full length to index.
std::vector<Variant> entryOf(clsMemMan& store, const std::string& name) {
    std::vector<Variant> values(static_cast<size_t>(store.Columns()));
    EXPECT_TRUE(store.GetVariable(name, values)) << name;
    return values;
}

std::vector<Type> typesOf(const std::vector<Variant>& values) {
    std::vector<Type> types;
    for (const Variant& value : values)
        types.push_back(value.type());
    return types;
}

// Read in binary mode so that no byte is translated, which a comparison of two states of a file
// depends on. A file that cannot be opened gives an empty string.
std::string fileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// A GIF that claims width x height pixels (at most 65535 a side) and holds
// one: what a picture far beyond every limit looks like before decoding.
std::string claimingGif(uint16_t width, uint16_t height) {
    // Each side is written with its low byte first: 60000 is 0xEA60 and becomes 0x60, 0xEA. The
    // result is needed twice, once for the whole picture and once for the image within it.
    const auto sides = [&] {
        return std::string{static_cast<char>(width & 0xFF), static_cast<char>(width >> 8),
                           static_cast<char>(height & 0xFF), static_cast<char>(height >> 8)};
    };
    // The lengths 8 and 7 are given because the literals contain zero bytes; without them the
    // string would end at the first one.
    return "GIF89a" + sides() + std::string("\0\0\0,\0\0\0\0", 8) + sides() + std::string("\0\x02\x02\x44\x01\0;", 7);
}

class MosaicDocumentTest : public MosaicTest {
protected:
    // Rewrites a saved document through the keyed store.
    void editDocument(const std::string& file, const std::function<void(clsMemMan&)>& edit) {
        // The store is local, so nothing of the edit reaches the model except through the file. A
        // failed ASSERT leaves only this helper; the calling test goes on with its next line.
        clsMemMan store;
        ASSERT_TRUE(store.Restore(file));
        edit(store);
        ASSERT_TRUE(store.Cache(file));
    }

    // A tile entry's values with one value replaced.
    static void setTileValue(clsMemMan& store, const std::string& name, const std::string& value,
                             const std::string& entryName = "c50000001") {
        // Value 1 of a tile entry is its list of named values as one text, so it is taken apart,
        // changed and put together again. The other columns stay as they were: a changed ID in the
        // text then differs from the parent ID in column 2. The default entry is the rearmost tile
        // of a saved page.
        std::vector<Variant> entry = entryOf(store, entryName);
        MosaicValues values;
        values.setAllValues(entry[1].toString());
        values.setValues(name, value);
        entry[1] = Variant(values.AllValues());
        store.SetVariable(entryName, entry);
    }

    // Tile entries of parent 000000 after the document's own, of that Size
    // and turn, their stacking numbers from first on.
    static void addTiles(
        clsMemMan& store, int count, const std::string& size, int32_t first = 60000000,
        const std::function<std::string(int tile)>& rotate = [](int) { return "0"; }) {
        for (int tile = 0; tile < count; ++tile) {
            // The stacking number is also the entry's name, so two calls on one store need ranges
            // that do not overlap, or the later tiles replace the earlier ones.
            const std::string order = mosaic::EightDigits(first + tile);
            store.SetVariable("c" + order,
                              {Variant(int16_t(1)),
                               Variant("Flip=False;Flop=False;ID=000000;Left=0;Order=" + order +
                                       ";Rotate=" + rotate(tile) + ";Size=" + size + ";Top=0;UID=000001"),
                               Variant("000000"), Variant("000001"), Variant(int16_t(0)), Variant(int16_t(0))});
        }
    }

    // Parent entries after the document's own, whose pictures are never read.
    static void addParents(clsMemMan& store, int count) {
        for (int parent = 0; parent < count; ++parent) {
            // Numbering from 500000 keeps clear of the low IDs a built page uses. The picture text
            // is only \"BM\", which is no usable bitmap, so these entries fit only tests where the
            // opening is refused before it comes to the pictures.
            const std::string id = mosaic::SixDigits(500000 + parent);
            store.SetVariable(id, {Variant(int16_t(0)), Variant("BM"), Variant("AsArtWork=False;ID=" + id),
                                   Variant("False"), Variant(int16_t(0)), Variant(int16_t(0))});
        }
    }
};

TEST_F(MosaicDocumentTest, SavingWritesTheHeaderTheParentsAndTheTilesBackToFront) {
    buildMosaic();
    // Slot 2 is the tile that was sent to the back. Its UID is noted before the save, to show that
    // renumbering changes the Order but not the UID.
    const std::string backUID = value(2, "UID");
    const std::string file = saved();

    clsMemMan store;
    ASSERT_TRUE(store.Restore(file));
    ASSERT_EQ(store.Columns(), 6);
    std::vector<std::string> names;
    // VariableCount() is the last position rather than the number of entries, so the loop includes
    // it: six names stand at positions 0 to 5.
    for (int32_t position = 0; position <= store.VariableCount(); ++position)
        names.push_back(store.GetVariableByIndex(position));
    EXPECT_EQ(names,
              (std::vector<std::string>{"$$Header$$", "000000", "000001", "c50000001", "c50000002", "c50000003"}));

    const std::vector<Variant> header = entryOf(store, "$$Header$$");
    // Only the type of value 2, the date, is checked, since its value changes from run to run.
    EXPECT_EQ(typesOf(header),
              (std::vector<Type>{Type::String, Type::String, Type::Date, Type::Single, Type::Single, Type::Long}));
    EXPECT_EQ(header[0].text(), "Mosaic");
    EXPECT_EQ(header[1].text(), "1.0");
    EXPECT_EQ(header[3].toSingle(), 3000.0f);
    EXPECT_EQ(header[4].toSingle(), 2250.0f);
    // The header keeps the highest stacking number in use, which is that of the front tile
    // c50000003.
    EXPECT_EQ(header[5].toLong(), 50000003);

    const std::vector<Variant> parent = entryOf(store, "000001");
    EXPECT_EQ(typesOf(parent), (std::vector<Type>{Type::Integer, Type::String, Type::String, Type::String,
                                                  Type::Integer, Type::Integer}));
    EXPECT_EQ(parent[0].toInteger(), 0);
    EXPECT_EQ(parent[1].text().substr(0, 2), "BM");
    EXPECT_EQ(testsupport::decodedImage(parent[1].text()).size(), QSize(40, 40));
    EXPECT_EQ(parent[2].text(), "AsArtWork=True;ID=000001");
    EXPECT_EQ(parent[3].text(), "True");

    // The tile sent to the back comes first, renumbered on the page too.
    const std::vector<Variant> back = entryOf(store, "c50000001");
    EXPECT_EQ(typesOf(back), (std::vector<Type>{Type::Integer, Type::String, Type::String, Type::String, Type::Integer,
                                                Type::Integer}));
    EXPECT_EQ(back[0].toInteger(), 1);
    EXPECT_EQ(back[1].text(), tile(2).values().AllValues());
    EXPECT_EQ(back[2].text(), "000000");
    EXPECT_EQ(back[3].text(), backUID);
    // The save numbers the tiles anew from 50000001 in stacking order, here slots 2, 0, 1, and
    // puts the new numbers on the page as well, so the page and the file agree.
    EXPECT_EQ(value(2, "Order"), "50000001");
    EXPECT_EQ(value(0, "Order"), "50000002");
    EXPECT_EQ(value(1, "Order"), "50000003");
    EXPECT_EQ(entryOf(store, "c50000003")[1].text(), tile(1).values().AllValues());

    EXPECT_FALSE(model->Dirty());
    EXPECT_EQ(model->MosaicName(), file);
    EXPECT_EQ(window.statusText, "Mosaic: saved.vjMos");
    EXPECT_TRUE(errors.empty());
}

TEST_F(MosaicDocumentTest, SavedMosaicsReadBackTheSame) {
    buildMosaic();
    const std::string file = saved();
    // The values are copied after the save, because saving renumbers the tiles. Copies taken
    // earlier would hold other Order numbers than the file.
    std::vector<std::string> parents;
    for (const MosaicParent& parent : model->ParentSlots())
        parents.push_back(parent.values.AllValues());
    std::vector<std::pair<std::string, QRect>> tiles;
    for (const MosaicTile& tile : model->TileSlots())
        tiles.emplace_back(tile.values().AllValues(), tile.place);
    model->setTileSelected(0, true);

    // The page is emptied and given another canvas size, so that nothing checked below can be left
    // over from before the opening.
    model->NewMosaic();
    model->MosaicSize(1500, 1500);
    window.calls.clear();
    ASSERT_TRUE(model->OpenMosaic(file));

    std::vector<std::string> readParents;
    for (const MosaicParent& parent : model->ParentSlots())
        readParents.push_back(parent.values.AllValues());
    EXPECT_EQ(readParents, parents);
    EXPECT_EQ(model->ParentSlots()[0].picture.image().size(), QSize(64, 32));
    // Tiles are read back to front into the lowest free elements.
    ASSERT_EQ(model->TileSlots().size(), 3u);
    // The saved stacking was slots 2, 0, 1, so those tiles now stand in slots 0, 1, 2 and the
    // stack is simply the slots in order.
    EXPECT_EQ(model->TileSlots()[0].values().AllValues(), tiles[2].first);
    EXPECT_EQ(model->TileSlots()[0].place, tiles[2].second);
    EXPECT_EQ(model->TileSlots()[1].values().AllValues(), tiles[0].first);
    EXPECT_EQ(model->TileSlots()[2].values().AllValues(), tiles[1].first);
    EXPECT_EQ(model->TileStack(), (std::vector<int16_t>{0, 1, 2}));
    for (const MosaicTile& tile : model->TileSlots())
        EXPECT_TRUE(tile.visible && tile.enabled && !tile.picture.isEmpty());
    // The header's 3000 x 2250 at 15 to the pixel.
    EXPECT_EQ(model->Canvas().widthPixels(), 200);
    EXPECT_EQ(model->Canvas().heightPixels(), 150);
    EXPECT_FALSE(model->Dirty());
    EXPECT_EQ(model->MosaicName(), file);
    EXPECT_EQ(window.statusText, "Mosaic: saved.vjMos");
    // The window is disabled before the pointer changes and enabled again before the pointer is
    // put back; the list also shows that both happen once in an opening.
    EXPECT_EQ(window.calls, (std::vector<std::string>{"SetEnabled false", "SetMousePointer 11", "SetEnabled true",
                                                      "SetMousePointer 0"}));
    EXPECT_TRUE(errors.empty());
}

TEST_F(MosaicDocumentTest, ReadingUsesOneServerObjectForTheParentsAndTheTiles) {
    buildMosaic();
    const std::string file = saved();
    // Building and saving used this server object too. Its record is started afresh, so that the
    // check for no calls at the end speaks of the opening alone.
    server->reset();
    ASSERT_TRUE(model->OpenMosaic(file));
    EXPECT_EQ(readingServersMade, 1);
    // Each parent converted once: that BMP is its picture and what its tiles
    // are fitted from.
    EXPECT_EQ(readingServer->callsTo("imh07"), 2);
    EXPECT_EQ(readingServer->calls[0].text(2), "BMP");
    // Every tile renders as at any other time (two tiles share a size), on
    // the reading's server object.
    EXPECT_EQ(readingServer->callsTo("imh08"), 2);
    EXPECT_TRUE(server->calls.empty());
}

TEST_F(MosaicDocumentTest, TheParentsPicturesAreTakenOverFromTheServerWhenReadAndWhenSaved) {
    buildMosaic();
    const std::string file = saved();
    server->reset();
    ASSERT_TRUE(model->OpenMosaic(file));
    // Saved again from the page as read: each parent's bitmap as read.
    ASSERT_TRUE(model->SaveMosaic(path("again.vjMos")));
    std::vector<testsupport::RecordingImageServer::Call> conversions;
    // Both recorders are searched, because the opening converts on one and a save on the other.
    // Two conversions in all means one for each parent when read, and none for the second save.
    for (const auto* recorder : {readingServer.get(), server.get()})
        for (const auto& call : recorder->calls)
            if (call.method == "imh07")
                conversions.push_back(call);
    ASSERT_EQ(conversions.size(), 2u);
    for (const auto& call : conversions)
        EXPECT_TRUE(call.takenOver) << "a parent's picture is only read: the server's buffer, not a copy of it";
}

TEST_F(MosaicDocumentTest, ADocumentsParentsAreNeverRefusedNorEncodedForTheDuplicateTest) {
    addParent(Qt::red);
    addParent(Qt::blue);
    const std::string file = saved();
    // The same pictures again: a document's parents are never refused.
    editDocument(file, [](clsMemMan& s) { s.SetVariable("000002", entryOf(s, "000000")); });
    editDocument(file, [](clsMemMan& s) {
        std::vector<Variant> entry = entryOf(s, "000002");
        entry[2] = Variant("AsArtWork=False;ID=000002");
        s.SetVariable("000002", entry);
    });
    server->reset();
    ASSERT_TRUE(model->OpenMosaic(file));
    // Parents() is the highest index, so 2 stands for three parents.
    EXPECT_EQ(model->Parents(), 2);
    // Adding a picture by hand compares it in JPG form with those present; for a document no such
    // conversion may appear on this server.
    for (const auto& call : server->calls)
        EXPECT_FALSE(call.method == "imh07" && call.text(2) == "JPG");
}

TEST_F(MosaicDocumentTest, ANewParentPastTheParentsAnOpeningTakesIsRefused) {
    addParent(Qt::red);
    const std::string file = saved();
    // As many parents as an opening takes, all of one picture.
    editDocument(file, [](clsMemMan& s) {
        std::vector<Variant> entry = entryOf(s, "000000");
        // Starts at 1 because the saved document already has parent 000000. Only the ID differs
        // from entry to entry; the picture stays the same.
        for (int parent = 1; parent < mosaic::MaxParents; ++parent) {
            const std::string id = mosaic::SixDigits(parent);
            entry[2] = Variant("AsArtWork=False;ID=" + id);
            s.SetVariable(id, entry);
        }
    });
    ASSERT_TRUE(model->OpenMosaic(file));
    // 1024 parents have the highest index 1023. The next one would be the 1025th, which is the
    // number the refusal names.
    ASSERT_EQ(model->Parents(), mosaic::MaxParents - 1);

    model->AddItem(solidPicture(8, 8, Qt::blue), false);
    EXPECT_EQ(errors, std::vector<int16_t>{230});
    EXPECT_EQ(reasons, std::vector<std::string>{"The mosaic has 1025 parent pictures; the page takes 1024."});
    EXPECT_EQ(model->Parents(), mosaic::MaxParents - 1);
    // The opening left the page unchanged, and a refused picture must not mark it as changed.
    EXPECT_FALSE(model->Dirty());
}

TEST_F(MosaicDocumentTest, ATilePastTheTilesAnOpeningTakesIsRefused) {
    addParent(Qt::red);
    const std::string file = saved();
    // The saved document has a parent and no tiles, so these fill the page exactly. Size 10 is
    // about 13 pixels a side, which keeps 32767 tiles small enough for the pixel limits.
    editDocument(file, [](clsMemMan& s) { addTiles(s, mosaic::MaxTiles, "10"); });
    ASSERT_TRUE(model->OpenMosaic(file));
    ASSERT_EQ(model->Children(), mosaic::MaxTiles);
    // CloneTile works on the selected tiles; with none selected it would have nothing to refuse.
    model->setTileSelected(0, true);
    const std::string refusal = "The mosaic has 32768 tiles; the page holds 32767.";

    // AddTile answers -1 instead of a slot when it refuses. The clone goes against the same limit
    // and reports it in the same words, so both messages and both reasons are counted.
    EXPECT_EQ(model->AddTile("000000", "Size=10"), -1);
    model->CloneTile();
    EXPECT_EQ(errors, (std::vector<int16_t>{230, 230}));
    EXPECT_EQ(reasons, (std::vector<std::string>{refusal, refusal}));
    EXPECT_EQ(model->Children(), mosaic::MaxTiles);
    EXPECT_FALSE(model->Dirty());
}

TEST_F(MosaicDocumentTest, ANewParentAfterReadingTakesTheNextUnusedID) {
    for (const QColor colour : {Qt::red, Qt::green, Qt::blue, Qt::yellow})
        addParent(colour);
    // Leaves 000001 and 000003, with a gap in front of each. The next ID has to come after the
    // highest one read: 000000 and 000002 stay unused, and counting the two parents would give
    // 000002.
    model->DeleteParent("000000");
    model->DeleteParent("000002");
    ASSERT_EQ(model->ParentSlots()[1].values.Values("ID"), "000003");
    const std::string file = saved();
    model->NewMosaic();
    ASSERT_TRUE(model->OpenMosaic(file));
    EXPECT_EQ(addParent(Qt::cyan), "000004");
}

TEST_F(MosaicDocumentTest, AReadMosaicReplacesThePagesAtOnceWithItsGrid) {
    const std::string a = addParent(Qt::red);
    const std::string b = addParent(Qt::blue);
    for (const std::string& id : {a, b, b, a})
        model->AddTile(id);
    model->MosaicSize(2400, 2400);
    const std::string file = saved();
    // The grid is switched on after the save, so it belongs to the page and not to what was saved.
    // It has to survive the opening and be drawn on the new canvas.
    model->setGridSize(16);
    model->setShowGrid(true);
    model->UpdateGrid();
    window.statusTexts.clear();
    sink->calls.clear();

    ASSERT_TRUE(model->OpenMosaic(file));

    // Nothing of it shows until the whole file is read; then all of it.
    EXPECT_EQ(std::count(sink->calls.begin(), sink->calls.end(), "MosaicReplaced"), 1);
    // Calls whose names begin with \"Tile\" would tell the sink of single tiles. There must be
    // none, since the one replacement covers them all.
    EXPECT_EQ(std::count_if(sink->calls.begin(), sink->calls.end(),
                            [](const std::string& call) { return call.rfind("Tile", 0) == 0; }),
              0);
    for (const MosaicTile& tile : model->TileSlots())
        EXPECT_TRUE(tile.visible);
    // The grid is drawn on the canvas read, since it is on.
    const QImage canvas = model->Canvas().image();
    // 2400 / 15 is 160 pixels. (16, 32) is a multiple of 16 both ways and carries a dot; (8, 8)
    // lies between the dots.
    EXPECT_EQ(canvas.size(), QSize(160, 160));
    EXPECT_EQ(canvas.pixelColor(16, 32), QColor(Qt::black));
    EXPECT_NE(canvas.pixelColor(8, 8), QColor(Qt::black));
}

TEST_F(MosaicDocumentTest, TheStatusLineCountsTheEntriesWhileAMosaicLoads) {
    const std::string a = addParent(Qt::red);
    for (int tile = 0; tile < 4; ++tile)
        model->AddTile(a);
    const std::string file = saved();
    window.statusTexts.clear();

    ASSERT_TRUE(model->OpenMosaic(file));

    // The header is not counted: one parent and four tiles make 5. The line shows a single count
    // on the way, not one for each entry, and ends with the document's name.
    EXPECT_EQ(window.statusTexts, (std::vector<std::string>{"Loading mosaic (3 of 5)...", "Mosaic: saved.vjMos"}));
}

TEST_F(MosaicDocumentTest, AReadingTellsOfEveryEntryAsItComesToIt) {
    const std::string a = addParent(Qt::red);
    for (int tile = 0; tile < 4; ++tile)
        model->AddTile(a);
    const std::string file = saved();
    std::vector<int32_t> entries;
    // The hook is set in a copy of the services before a model is made from it, so the fixture's
    // own model does not report here.
    MosaicServices hearing = services();
    hearing.entryBegun = [&entries](int32_t entry) { entries.push_back(entry); };
    MosaicModel reader(hearing);

    ASSERT_TRUE(reader.OpenMosaic(file));

    // Counting starts at 1 and, as on the status line, leaves out the header.
    EXPECT_EQ(entries, (std::vector<int32_t>{1, 2, 3, 4, 5}));
}

TEST_F(MosaicDocumentTest, FilesThatAreNoMosaicAreRefusedAndChangeNothing) {
    buildMosaic();
    const std::string good = saved();
    const std::string kept = path("kept.vjMos");
    // The second save gives the page a name other than that of the file the cases are copied from,
    // so a refused opening that changed the name would be noticed. The flag is set afterwards
    // because a save clears it.
    ASSERT_TRUE(model->SaveMosaic(kept));
    model->setDirty(true);

    // A file that is no mosaic the page can read is message 200; a sound
    // mosaic that asks more than the page takes, 230.
    struct Case {
        const char* name;
        std::function<void(const std::string& file)> make;
        int16_t message = 200;
    };
    const auto copyEdited = [&](const std::function<void(clsMemMan&)>& edit) {
        // The edit is copied into the function returned, since the parameter is gone once
        // copyEdited returns. The other names are held by reference and live as long as the test.
        return [&, edit](const std::string& file) {
            std::filesystem::copy_file(good, file, std::filesystem::copy_options::overwrite_existing);
            editDocument(file, edit);
        };
    };
    const auto header = [](clsMemMan& store, size_t value, Variant replacement) {
        std::vector<Variant> entry = entryOf(store, "$$Header$$");
        entry[value] = std::move(replacement);
        store.SetVariable("$$Header$$", entry);
    };
    const Case cases[] = {
        {"missing", [](const std::string& file) { std::filesystem::remove(file); }},
        {"damaged", [](const std::string& file) { std::ofstream(file, std::ios::binary) << "not a store"; }},
        {"empty", [](const std::string& file) { ASSERT_TRUE(clsMemMan().Cache(file)); }},
        {"a portfolio", copyEdited([&](clsMemMan& s) { header(s, 0, Variant("Portfolio")); })},
        {"kind in other case", copyEdited([&](clsMemMan& s) { header(s, 0, Variant("mosaic")); })},
        {"no header", copyEdited([](clsMemMan& s) { s.DeleteVariable("$$Header$$"); })},
        {"canvas too wide", copyEdited([&](clsMemMan& s) { header(s, 3, Variant(1e9f)); }), 230},
        {"canvas no number", copyEdited([&](clsMemMan& s) { header(s, 4, Variant("tall")); })},
        {"stacking out of range", copyEdited([&](clsMemMan& s) { header(s, 5, Variant(1e12)); })},
        // Documents that ask more than the page takes, refused before any
        // picture is read.
        {"more tiles than the page holds", copyEdited([](clsMemMan& s) { addTiles(s, mosaic::MaxTiles, "100"); }),
         230},
        {"tiles needing more pixels than the page takes", copyEdited([](clsMemMan& s) { addTiles(s, 300, "800"); }),
         230},
        {"tiles turned by angles of their own", copyEdited([](clsMemMan& s) {
             // The angles run from 1 to 600, so no two of the added tiles are written with the
             // same turn and none is left unturned.
             addTiles(s, 600, "100", 60000000, [](int tile) { return std::to_string(tile + 1); });
         }),
         230},
        {"a tile beyond a canvas side to the right",
         copyEdited([](clsMemMan& s) { setTileValue(s, "Left", "240015"); }), 230},
        {"a tile beyond a canvas side above",
         copyEdited([](clsMemMan& s) { setTileValue(s, "Top", "-2147483648", "c50000003"); }), 230},
        {"more parents than the page takes", copyEdited([](clsMemMan& s) { addParents(s, mosaic::MaxParents); }),
         230},
        {"too few columns",
         [](const std::string& file) {
             clsMemMan store;
             // Kind and version are those of a mosaic, so only the number of columns can be the
             // cause of the refusal.
             store.Columns(3);
             store.SetVariable("$$Header$$", {Variant("Mosaic"), Variant("1.0"), Variant()});
             ASSERT_TRUE(store.Cache(file));
         }},
    };
    for (const Case& c : cases) {
        const std::string file = path("refused.vjMos");
        c.make(file);
        errors.clear();
        window.calls.clear();
        EXPECT_FALSE(model->OpenMosaic(file)) << c.name;
        EXPECT_EQ(errors, std::vector<int16_t>{c.message}) << c.name;
        EXPECT_FALSE(reasons.back().empty()) << c.name; // each says why
        // From here on, everything the page had before the attempt must be as it was: name, two
        // parents, three tiles, and the mark of unsaved changes. The window must also be usable
        // again although the opening failed.
        EXPECT_EQ(model->MosaicName(), kept) << c.name;
        EXPECT_EQ(model->Parents(), 1) << c.name;
        EXPECT_EQ(model->Children(), 3) << c.name;
        EXPECT_TRUE(model->Dirty()) << c.name;
        EXPECT_TRUE(window.enabled) << c.name;
        EXPECT_EQ(window.calls.back(), "SetMousePointer 0") << c.name;
    }
}

// A refused file is reported with why: what the file is, the limit it
// passes, or the parent picture or tile that cannot be used and what is
// wrong.
TEST_F(MosaicDocumentTest, ARefusedFileIsReportedWithWhy) {
    buildMosaic();
    const std::string good = saved();
    const auto entry = [](const std::string& name, size_t value, Variant replacement) {
        // Captures by value, as the name and the replacement given to entry are gone by the time
        // the edit runs.
        return [=](clsMemMan& store) {
            std::vector<Variant> values = entryOf(store, name);
            values[value] = replacement;
            store.SetVariable(name, values);
        };
    };
    const struct {
        const char* name;
        std::function<void(clsMemMan&)> edit;
        std::string reason;
        int16_t message = 200;
    } cases[] = {
        {"a portfolio", entry("$$Header$$", 0, Variant("Portfolio")),
         "The file's kind is \"Portfolio\"; a mosaic's is \"Mosaic\"."},
        {"more tiles than the page holds", [](clsMemMan& s) { addTiles(s, mosaic::MaxTiles, "100"); },
         "The mosaic has 32770 tiles; the page holds 32767.", 230},
        {"a parent picture that does not decode", entry("000001", 1, Variant("garbage")),
         "The parent picture 000001 cannot be used: the image server cannot read it (Bad image or unsupported "
         "image format)."},
        // Refused before the server decodes it, which would say no more
        // than that it cannot read it.
        {"a parent picture that claims 60000 x 60000 pixels", entry("000001", 1, Variant(claimingGif(60000, 60000))),
         "The mosaic's parent pictures need " + std::to_string(64 * 32 + 60000LL * 60000) +
             " pixels; the page takes 8388608.",
         230},
        {"a parent ID in use", entry("000001", 2, Variant("AsArtWork=True;ID=000000")),
         "The parent picture 000001 cannot be used: its ID 000000 is another parent picture's."},
        {"a tile value that is no number", [](clsMemMan& s) { setTileValue(s, "Top", "high", "c50000002"); },
         "The tile c50000002 cannot be used: its value Top is no 32-bit number."},
        {"a tile of a missing parent", [](clsMemMan& s) { setTileValue(s, "ID", "000007", "c50000003"); },
         "The tile c50000003 cannot be used: its parent picture 000007 is not in the mosaic."},
        {"an entry of no kind", entry("c50000001", 0, Variant("tile")),
         "The entry c50000001 is neither a parent picture nor a tile."},
    };
    for (const auto& c : cases) {
        const std::string file = path("refused.vjMos");
        std::filesystem::copy_file(good, file, std::filesystem::copy_options::overwrite_existing);
        editDocument(file, c.edit);
        errors.clear();

        EXPECT_FALSE(model->OpenMosaic(file)) << c.name;

        EXPECT_EQ(errors, std::vector<int16_t>{c.message}) << c.name;
        EXPECT_EQ(reasons.back(), c.reason) << c.name;
    }
    // A name no case uses, removed in case it exists, so the opening meets a file that is not
    // there.
    std::filesystem::remove(path("missing.vjMos"));
    EXPECT_FALSE(model->OpenMosaic(path("missing.vjMos")));
    EXPECT_EQ(reasons.back(), "The file is missing or empty.");

    // A tile the image server will not render, with its reason.
    readingServer->respond = [](const auto& call) {
        return call.method == "imh08" ? core::errorResult("Resizing refused") : testsupport::qtServerAnswer(call);
    };
    EXPECT_FALSE(model->OpenMosaic(good));
    EXPECT_EQ(reasons.back(),
              "The tile c50000001 cannot be used: the image server cannot render it (Resizing refused).");
}

TEST_F(MosaicDocumentTest, ParentsBeyondWhatThePageTakesAreRefusedBeforeTheyAreShown) {
    buildMosaic();
    const std::string file = saved();
    model->setDirty(true);
    // Each parent's picture, as converted, is 2100 x 2100 pixels (of one bit
    // each, so the test stays small): together more than the page takes.
    QImage mono(2100, 2100, QImage::Format_Mono);
    mono.fill(0);
    const std::string large = testsupport::imageBytes("PNG", mono);
    // Every call gets this picture, whatever was asked, so the document's own small bitmaps do not
    // matter. Their entries claim little and pass the check made before decoding; the refusal
    // comes from the converted sizes.
    readingServer->respond = [&](const auto&) { return large; };
    const struct {
        const char* name;
        std::function<void(clsMemMan&)> edit;
        const char* reason;
    } cases[] = {
        {"their pixels", [](clsMemMan&) {}, "parent pictures need"}, // two such parents
        // One parent, fitted into eleven sizes.
        {"their fittings",
         [](clsMemMan& s) {
             // With one parent left the pixels pass, and only the fittings can be too much. The
             // deleted tile goes with the parent so that no tile refers to a missing one.
             s.DeleteVariable("000001");
             s.DeleteVariable("c50000002");
             for (int size = 10; size < 20; ++size)
                 addTiles(s, 1, std::to_string(size), 60000000 + size);
         },
         "Fitting the parent pictures"},
    };
    for (const auto& c : cases) {
        const std::string edited = path("edited.vjMos");
        std::filesystem::copy_file(file, edited, std::filesystem::copy_options::overwrite_existing);
        editDocument(edited, c.edit);
        errors.clear();

        EXPECT_FALSE(model->OpenMosaic(edited)) << c.name;

        ASSERT_EQ(errors, std::vector<int16_t>{230}) << c.name;
        // Only a part of the reason is compared, enough to tell which of the two limits refused
        // the document.
        EXPECT_NE(reasons.back().find(c.reason), std::string::npos) << reasons.back();
        EXPECT_EQ(model->MosaicName(), file) << c.name;
        EXPECT_EQ(model->Parents(), 1) << c.name;
        EXPECT_EQ(model->Children(), 3) << c.name;
        EXPECT_TRUE(model->Dirty()) << c.name;
    }
}

TEST_F(MosaicDocumentTest, TileSizesFromAFileRenderWithinTheSliderRange) {
    buildMosaic();
    const std::string file = saved();
    // The size used is held between 10 and 800 percent of 128, and text that is no number counts
    // as 100: \"abc\" gives 128, \"5\" gives 12.8 rounded to 13, and \"50000\" gives 1024.
    for (const auto& [size, side] : {std::pair{"abc", 128}, {"5", 13}, {"50000", 1024}}) {
        editDocument(file, [size = size](clsMemMan& s) { setTileValue(s, "Size", size); });
        ASSERT_TRUE(model->OpenMosaic(file)) << size;
        EXPECT_EQ(value(0, "Size"), size);                        // kept as it stands
        // The width is the longer side of a landscape picture, and the size applies to the longer
        // side.
        EXPECT_EQ(tile(0).picture.image().width(), side) << size; // a landscape parent
    }
}

TEST_F(MosaicDocumentTest, AMosaicWithoutParentsIsNotWritten) {
    const std::string file = path("empty.vjMos");
    // A name of its own shows that the refused save did not take over the file's name.
    model->setMosaicName("Untitled");
    EXPECT_FALSE(model->SaveMosaic(file));
    EXPECT_EQ(errors, std::vector<int16_t>{210});
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(model->MosaicName(), "Untitled");
}

TEST_F(MosaicDocumentTest, AFailedSaveKeepsTheNameTheChangesAndTheOldFile) {
    buildMosaic();
    const std::string file = saved();
    const std::string before = fileBytes(file);
    // The name and the new tile make the page differ from the saved file, so that a failed save
    // has something to keep.
    model->setMosaicName("Untitled");
    model->AddTile("000000");
    ASSERT_TRUE(model->Dirty());

    // Everything up to the writing succeeds and only the store's file fails, so the reason is the
    // one the writer gives.
    writeStore = [](clsMemMan&, const std::string&) { return platform::Outcome<>::Failed("No space left on device"); };
    EXPECT_FALSE(model->SaveMosaic(file));
    EXPECT_EQ(errors, std::vector<int16_t>{220});
    EXPECT_EQ(reasons.back(), "No space left on device");

    writeStore = MosaicServices::CacheStore;
    addParent(Qt::green); // a picture that no save has gathered yet
    // Set only after the parent is added, so that the adding itself is not affected. The two older
    // parents have been gathered by the first save, which is why the new 000002 is the one named.
    server->respond = [](const auto& call) {
        return call.method == "imh07" ? core::errorResult("Bad image") : testsupport::qtServerAnswer(call);
    };
    EXPECT_FALSE(model->SaveMosaic(file)); // the parents' pictures cannot be gathered
    // The list was not cleared in between, so it holds the message of both failed saves.
    EXPECT_EQ(errors, (std::vector<int16_t>{220, 220}));
    EXPECT_EQ(reasons.back(), "The image server cannot convert the parent picture 000002 (Bad image).");

    EXPECT_EQ(model->MosaicName(), "Untitled");
    EXPECT_TRUE(model->Dirty());
    EXPECT_EQ(fileBytes(file), before);
}

TEST_F(MosaicDocumentTest, ANewMosaicEmptiesThePage) {
    buildMosaic();
    addParent(Qt::green);
    model->NewMosaic();
    // An empty page has no highest index, hence -1, while the count of tiles is 0.
    EXPECT_EQ(model->Parents(), -1);
    EXPECT_EQ(model->Children(), 0);
    EXPECT_FALSE(model->Dirty());
    EXPECT_EQ(model->MosaicName(), "Untitled");
    EXPECT_EQ(window.statusText, "Mosaic: Untitled");
    // The numbering starts over as well: the first parent is 000000 again and the first tile
    // 50000001, whatever the old mosaic had reached.
    EXPECT_EQ(addParent(Qt::red), "000000");
    EXPECT_EQ(value(model->AddTile("000000"), "Order"), "50000001");
}

// Letting go of a mosaic (thousands of tiles' values, the parents' pictures,
// and the memory they held given back) takes longer than the window may
// stand still, or Escape wait: New and an open over a mosaic leave it to the
// background, neither on the window's thread nor in a job of the page's.
TEST_F(MosaicDocumentTest, ReplacingAMosaicFreesTheOldOneInTheBackground) {
    buildMosaic();
    const std::string file = saved();
    struct Case {
        const char* name;
        std::function<bool(MosaicModel&)> replace;
    };
    for (const Case& each : {Case{"New", [](MosaicModel& page) { return page.NewMosaic(), true; }},
                             Case{"Open", [&file](MosaicModel& page) { return page.OpenMosaic(file); }}}) {
        SCOPED_TRACE(each.name);
        // A weak pointer watches the old parent without keeping it alive; a shared one would
        // prevent the very release that is tested.
        std::weak_ptr<ParentMade> oldParent;
        bool freedInJob = false;
        MosaicServices watched = services();
        // The former runner is copied into the capture before the assignment replaces it, so the
        // wrapper does not call itself.
        watched.runJob = [&, inner = watched.runJob](const modMain::Job& job) {
            const bool held = !oldParent.expired();
            platform::Outcome<> end = inner(job);
            // Counts only a parent that was alive when the job began and gone when it ended.
            // During the first opening the pointer is still empty, so that job cannot set the
            // flag.
            freedInJob = freedInJob || (held && oldParent.expired());
            return end;
        };
        MosaicModel page(watched);
        ASSERT_TRUE(page.OpenMosaic(file));
        oldParent = page.ParentSlots().front().made;
        ASSERT_FALSE(oldParent.expired());
        // The background is kept busy until the command has ended: what it
        // let go of must still be waiting there.
        std::promise<void> gate;
        // A shared future lets the waiting function be copied. If an ASSERT below ends the test
        // early, the promise is destroyed, which also ends the wait, so the background is not
        // blocked for good.
        platform::ReleaseInBackground([opened = gate.get_future().share()] { opened.wait(); });
        ASSERT_TRUE(each.replace(page));
        EXPECT_FALSE(oldParent.expired());
        // The gate must be opened before the wait, or the wait would never end.
        gate.set_value();
        platform::WaitForBackgroundReleases();
        EXPECT_TRUE(oldParent.expired());
        EXPECT_FALSE(freedInJob);
        // Compared as strings, since comparing two char pointers would compare addresses. New
        // leaves no tiles, the opening brings the three of the file.
        EXPECT_EQ(page.Children(), each.name == std::string("New") ? 0 : 3);
    }
}

TEST_F(MosaicDocumentTest, TheStatusLineNamesTheDocument) {
    // A mosaic without a file has one name, however it came to be.
    model->setMosaicName("");
    EXPECT_EQ(window.statusText, "Mosaic: Untitled");
    // The status line shows only the last part of the path, while MosaicName keeps all of it.
    model->setMosaicName("/home/user/pictures/garden.vjMos");
    EXPECT_EQ(window.statusText, "Mosaic: garden.vjMos");
    EXPECT_EQ(model->MosaicName(), "/home/user/pictures/garden.vjMos");
}

} // namespace

TEST_F(MosaicDocumentTest, AModelAloneReadsItsDocumentsOnTheCallingThread) {
    buildMosaic();
    const std::string file = saved();
    std::thread::id readOn;
    // The old answer is copied into the new one before it is replaced, so the calls are still
    // answered and merely noted on the way.
    readingServer->respond = [&, answer = readingServer->respond](const testsupport::RecordingImageServer::Call& call) {
        readOn = std::this_thread::get_id();
        return answer(call);
    };
    // No job runner given: the model runs the reading itself.
    MosaicModel alone(MosaicServices{
        .busy = window,
        .status = window,
        .reportError = [](int16_t code, const std::vector<Variant>&) { ADD_FAILURE() << "message " << code; },
        .imageServer = core::ImageServer(server),
        .readingServer = [this](const std::atomic<bool>&) { return core::ImageServer(readingServer); }});

    ASSERT_TRUE(alone.OpenMosaic(file));
    // A thread id that was never set equals no running thread, so this also proves that the
    // reading server was called.
    EXPECT_EQ(readOn, std::this_thread::get_id());
    EXPECT_EQ(alone.Parents(), model->Parents());
    EXPECT_EQ(alone.Children(), model->Children());
    EXPECT_EQ(alone.MosaicName(), file);
}

TEST_F(MosaicDocumentTest, ASaveCountsItsParentsConvertedAndItsWritingOnTheStatusLine) {
    buildMosaic();
    window.statusTexts.clear();
    saved();
    ASSERT_GE(window.statusTexts.size(), 3u);
    // Two parents converted and one step for the writing make 3. Only the first three texts are
    // compared, as others may follow, and the size check above keeps begin() + 3 within the list.
    EXPECT_EQ(std::vector<std::string>(window.statusTexts.begin(), window.statusTexts.begin() + 3),
              (std::vector<std::string>{"Saving mosaic (1 of 3)...", "Saving mosaic (2 of 3)...",
                                        "Saving mosaic (3 of 3)..."}));
    EXPECT_TRUE(window.enabled);
}

// Thousands of tiles take longer to gather, and to number anew once the file
// is written, than the window may stand still: a save takes them a piece at
// a time, so that the window's event loop turns between the pieces.
TEST_F(MosaicDocumentTest, ASaveGathersAndNumbersManyTilesAPieceAtATime) {
    MosaicServices inPieces = services();
    int pieces = 0;
    // Calls the piece until it answers false and counts each call. A walk that finished in one go
    // would add 1, so the total shows whether the work was divided.
    inPieces.runInPieces = [&pieces](const std::function<bool()>& piece) {
        do
            ++pieces;
        while (piece());
    };
    MosaicModel many(inPieces);
    many.AddItem(mosaictest::solidPicture(64, 64, Qt::red), false);
    const std::string id = many.ParentSlots().front().values.Values("ID");
    constexpr int Tiles = 1200;
    for (int each = 0; each < Tiles; ++each)
        ASSERT_NE(many.AddTile(id), -1);
    // Set back so that only the save's pieces are counted, not those of the building.
    pieces = 0;
    ASSERT_TRUE(many.SaveMosaic(path("many.vjMos")));
    // Three walks of the tiles (their stacking, their copies, their new
    // numbers), each in more than one piece.
    EXPECT_GE(pieces, 6);
    for (const MosaicTile& tile : many.TileSlots())
        EXPECT_FALSE(tile.values().Values("Order").empty());
    // A model with the fixture's ordinary services reads the file back, to show that no tile was
    // lost or written twice where one piece ends and the next begins.
    MosaicModel reading(services());
    ASSERT_TRUE(reading.OpenMosaic(path("many.vjMos")));
    EXPECT_EQ(reading.Children(), Tiles);
}
