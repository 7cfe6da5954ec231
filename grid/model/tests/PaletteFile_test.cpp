/*
 * Checks how a palette's rows become a colour list, how that list is stored as one entry of a
 * store file, and how both are read back. The text functions are tested directly, without files;
 * the file tests write into a temporary folder, either through the palette writer or through a
 * bare store that can also hold entries of the wrong shape. Reading yields rows as they stand in
 * the list, and cleaning, sorting and merging happen when a PaletteModel loads them. Failures are
 * told apart by outcome and error number. The last test depends on a folder named in the
 * environment.
 */
#include "grid/model/PaletteFile.h"

#include "core/model/clsMemMan.h"
#include "grid/model/tests/PaletteRowPrinting.h"
#include "testsupport/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

using core::Variant;
using palettefile::ReadResult;
using Outcome = palettefile::ReadResult::Outcome;

namespace {

// Writes a store with one entry of a free shape, which lets the tests make files that the palette
// writer would not. It returns void because the ASSERT macros need that; a failed one leaves this
// helper but not the test that called it.
void writeStore(const std::string& path, int32_t columns, const std::vector<Variant>& values,
                const std::string& entry = palettefile::EntryName) {
    clsMemMan store;
    store.Columns(columns);
    ASSERT_TRUE(store.SetVariable(entry, values));
    ASSERT_TRUE(store.Cache(path));
}

void writePalette(const std::string& path, const std::string& colorList) {
    // The four values have the order in which a saved palette holds them: a number, the time of
    // saving, an empty text and the colour list.
    writeStore(path, 4, {Variant(int16_t(1)), Variant("05 Mar 2003 14:07:09"), Variant(""), Variant(colorList)});
}

TEST(PaletteFileTest, TheColourListHoldsEachRowInOrderEndingWithASemicolon) {
    // A colour number holds red in its lowest byte and the text puts red first, so 0x0000FF is
    // written as "#FF0000".
    EXPECT_EQ(palettefile::ColorList({{0x000000, "black"}, {0x0000FF, "red"}}), "black=#000000;red=#FF0000;");
    EXPECT_EQ(palettefile::ColorList({}), "");
}

TEST(PaletteFileTest, DamagedColourListsGiveTheirWholePiecesOnly) {
    struct Case {
        std::string list;
        std::vector<PaletteRow> rows;
    };
    // A piece counts when it holds exactly one "=": "y" and "z=1=2" are dropped, while "=" gives
    // an empty caption and colour 0. Unreadable or absent digits count as zero, so "#GG00FF"
    // leaves just the blue FF, 0xFF0000, and "#12" just red 0x12. Captions keep their blanks and
    // duplicates stay at this stage.
    const Case cases[] = {
        {"x=#00FF00;;y;z=1=2;=#0000FF;", {{0x00FF00, "x"}, {0xFF0000, ""}}},
        {"", {}},
        {";;;", {}},
        {"=", {{0, ""}}},
        {"a=#FF0000", {{0x0000FF, "a"}}}, // no closing ";"
        {"a=#GG00FF;b=#12;c=;d=#ABCDEF;", {{0xFF0000, "a"}, {0x12, "b"}, {0, "c"}, {0xEFCDAB, "d"}}},
        {" a =#000001; a=#000002;", {{0x010000, " a "}, {0x020000, " a"}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(palettefile::ParseColorList(c.list), c.rows) << c.list;
}

TEST(PaletteFileTest, APaletteReadFromAListIsCleanedAndTheLaterColourOfACaptionWins) {
    PaletteModel model;
    // The empty caption becomes the colour's name, "blue". " a " is trimmed to "a" and then meets
    // "A": the first spelling stays and the later colour, 0x020000, replaces 0x010000.
    model.LoadPalette(palettefile::ParseColorList("x=#00FF00;;y;z=1=2;=#0000FF; a =#000001; A=#000002;"), "p");
    EXPECT_EQ(model.Rows(), (std::vector<PaletteRow>{{0x020000, "a"}, {0xFF0000, "blue"}, {0x00FF00, "x"}}));
}

TEST(PaletteFileTest, ThePaletteNameIsTheFileNameUpToItsFirstDot) {
    // Both kinds of slash end the folder part, and it is cut off before the first dot is looked
    // for; otherwise "folder.d/Spring" would give the folder's name. A name that starts with a dot
    // gives an empty text.
    const std::pair<std::string, std::string> cases[] = {
        {"/home/u/Autumn.warm.Zbpal", "Autumn"},
        {"C:\\Palettes\\Autumn.warm.Zbpal", "Autumn"},
        {"folder.d/Spring", "Spring"},
        {"Tesselo Default.Zbpal", "Tesselo Default"},
        {"/x/.Zbpal", ""},
    };
    for (const auto& [path, name] : cases)
        EXPECT_EQ(palettefile::PaletteName(path), name) << path;
}

TEST(PaletteFileTest, TheTimeOfSavingIsWrittenWithTheMonthsAbbreviation) {
    const QDateTime time(QDate(2003, 3, 5), QTime(14, 7, 9));
    // The C locale fixes the month's abbreviation, so the expected text does not depend on the
    // machine's language.
    EXPECT_EQ(palettefile::TimeText(time, QLocale::c()), "05 Mar 2003 14:07:09");
}

TEST(PaletteFileTest, AWrittenPaletteHasItsOneEntryAndReadsBack) {
    testsupport::TempDir dir;
    const std::string path = dir.file("Autumn.warm.Zbpal");
    const std::vector<PaletteRow> rows{{0x000000, "black"}, {0x0000FF, "red"}};
    const QDateTime time(QDate(2003, 3, 5), QTime(14, 7, 9));
    ASSERT_TRUE(palettefile::WritePalette(path, rows, time, QLocale::c()).written);

    clsMemMan store;
    ASSERT_TRUE(store.Restore(path));
    EXPECT_EQ(store.Columns(), 4);
    // The count is 0 although the entry can be fetched by its name just below, so the count does
    // not tell whether a file holds a palette.
    EXPECT_EQ(store.VariableCount(), 0);
    std::vector<Variant> values(4);
    // The name is spelled out rather than taken from EntryName, so that a change in the name
    // written to files shows up here.
    ASSERT_TRUE(store.GetVariable("ZB PALETTE MANAGER", values));
    EXPECT_EQ(values, (std::vector<Variant>{Variant(int16_t(1)), Variant("05 Mar 2003 14:07:09"), Variant(""),
                                            Variant("black=#000000;red=#FF0000;")}));

    const ReadResult read = palettefile::ReadPalette(path);
    EXPECT_EQ(read.outcome, Outcome::Read);
    EXPECT_EQ(read.rows, rows);
}

TEST(PaletteFileTest, FilesThatHoldNoPaletteAreRefusedAndAnUnreadableEntryFailsWithItsError) {
    testsupport::TempDir dir;
    writePalette(dir.file("empty.Zbpal"), "");
    writeStore(dir.file("mosaic.vjMos"), 3, {Variant("Mosaic"), Variant("1.0"), Variant("")}, "$$Header$$");
    writeStore(dir.file("narrow.Zbpal"), 1, {Variant("a=#000000;")});
    writeStore(dir.file("null.Zbpal"), 4, {Variant(int16_t(1)), Variant(""), Variant(""), Variant(core::Null{})});
    // The lengths are given because the bytes include zeros; built from the bare literal, the
    // string would end at the first of them.
    testsupport::writeFile(dir.file("lone.Zbpal"), std::string("\x08\x00\x03\x00xyz", 7));
    testsupport::writeFile(dir.file("cut.Zbpal"), std::string("\x0C\x20\x02\x00\x05\x00\x00\x00", 8));

    struct Case {
        std::string file;
        Outcome outcome;
        int32_t error;
    };
    // An empty list is a valid palette without rows. A missing file, a damaged one, or a store
    // whose entry has another name is simply not a palette and carries no error. The entry being
    // there but unusable is a failure: too few columns gives 9, a null in place of the list gives
    // 94.
    const Case cases[] = {
        {"empty.Zbpal", Outcome::Read, 0},         {"missing.Zbpal", Outcome::NotAPalette, 0},
        {"mosaic.vjMos", Outcome::NotAPalette, 0}, {"lone.Zbpal", Outcome::NotAPalette, 0},
        {"narrow.Zbpal", Outcome::Failed, 9},      {"null.Zbpal", Outcome::Failed, 94},
        {"cut.Zbpal", Outcome::NotAPalette, 0},
    };
    for (const Case& c : cases) {
        const ReadResult read = palettefile::ReadPalette(dir.file(c.file));
        EXPECT_EQ(read.outcome, c.outcome) << c.file;
        EXPECT_EQ(read.error, c.error) << c.file;
        EXPECT_TRUE(read.rows.empty()) << c.file;
        // The error text is present exactly when the error number is not zero.
        EXPECT_EQ(read.errorText.empty(), c.error == 0) << c.file;
    }
}

TEST(PaletteFileTest, AWriteIntoAMissingFolderFailsWithItsError) {
    testsupport::TempDir dir;
    const auto written =
        palettefile::WritePalette(dir.file("no/such/folder/p.Zbpal"), {{1, "one"}}, QDateTime::currentDateTime());
    EXPECT_FALSE(written.written);
    EXPECT_EQ(written.error, 75);
    EXPECT_FALSE(written.errorText.empty());
}

TEST(PaletteFileTest, TheBuildPutsTheStartUpPaletteIntoTheProgramFolder) {
    const char* bin = std::getenv("TESSELO_BUILD_BIN");
    // Must come before the path is built, since getenv gives a null pointer when the variable is
    // not set.
    ASSERT_TRUE(bin) << "run the tests with ctest";
    const std::string path = (std::filesystem::path(bin) / "Tesselo Default.Zbpal").string();
    const ReadResult read = palettefile::ReadPalette(path);
    ASSERT_EQ(read.outcome, Outcome::Read);
    PaletteModel model;
    model.LoadPalette(read.rows, palettefile::PaletteName(path));
    // The shipped file and the built-in default colours are kept in two places, and this
    // comparison ties them together: changing one calls for changing the other.
    PaletteModel defaults;
    defaults.SetDefaultPalette();
    EXPECT_EQ(model.Rows(), defaults.Rows());
    EXPECT_EQ(model.CurrentPaletteName(), "Tesselo Default");
}

} // namespace
