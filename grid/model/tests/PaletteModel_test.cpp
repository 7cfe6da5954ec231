/*
 * Checks the list of coloured, captioned rows behind the palette panel: how rows are added,
 * renamed, merged, sorted, loaded and removed, and what that does to the scroll bar, the highlight
 * and the modified flag. Rows are numbered from 1, and 0 stands for no row. Captions are cleaned
 * on their way in and compared without regard to letter case; sorting or loading merges rows of
 * one caption. Adding rows one by one leaves them in the order given until a sort. The view shows
 * five rows, and much of the scroll arithmetic follows from that.
 */
#include "grid/model/PaletteModel.h"

#include "core/model/StoreKey.h"
#include "grid/model/tests/PaletteRowPrinting.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

// Takes the captions in row order, so a comparison checks the sorting as well as the texts.
std::vector<std::string> captions(const PaletteModel& palette) {
    std::vector<std::string> result;
    for (const PaletteRow& row : palette.Rows())
        result.push_back(row.Caption);
    return result;
}

// Loads rows whose places are known beforehand: with numbers from 100 on, the captions sort as the
// numbers do, so row n is "c" followed by 99 + n. The colours differ in their blue byte alone,
// which holds for up to 128 rows.
PaletteModel withRows(int count) {
    PaletteModel palette;
    std::vector<PaletteRow> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back({0x010000 * i, "c" + std::to_string(100 + i)});
    palette.LoadPalette(rows, "test");
    return palette;
}

TEST(PaletteModelTest, TheDefaultPaletteHasItsEightColoursInCaptionOrder) {
    PaletteModel palette;
    palette.SetDefaultPalette();
    // The order is that of the captions and not of the colour numbers: blue, 0xFF0000, comes
    // before green, 0x00FF00.
    const std::vector<PaletteRow> expected{{0x000000, "black"}, {0xFF0000, "blue"},    {0xFFFF00, "cyan"},
                                           {0x00FF00, "green"}, {0xFF00FF, "magenta"}, {0x0000FF, "red"},
                                           {0xFFFFFF, "white"}, {0x00FFFF, "yellow"}};
    EXPECT_EQ(palette.Rows(), expected);
    EXPECT_EQ(palette.CurrentPaletteName(), "Default");
    EXPECT_EQ(palette.PanelCaption(), "Palette: (default)");
    EXPECT_EQ(palette.ProposedFileName(), "default");
    EXPECT_TRUE(palette.ScrollBar().Enabled);
    // The highest position is the number of rows less the five that fit: 8 - 5 = 3.
    EXPECT_EQ(palette.ScrollBar().Max, 3);
    EXPECT_EQ(palette.ScrollBar().Value, 2); // white, added last, is the fifth row shown
}

TEST(PaletteModelTest, AColourAlreadyThereIsNotAddedAgainButScrolledTo) {
    PaletteModel palette = withRows(20);
    palette.ScrollToRow(0);
    palette.SetModified(false);
    const PaletteRow twelfth = palette.Row(12);
    // The colour decides, not the caption: "other" is new, but row 12 already has this colour. The
    // palette must stay unmodified, as nothing was added.
    EXPECT_FALSE(palette.AddColor(twelfth.Color, "other"));
    EXPECT_EQ(palette.RowCount(), 20);
    EXPECT_FALSE(palette.Modified());
    EXPECT_EQ(palette.ScrollBar().Value, 7); // the twelfth row is the fifth shown
    // The rows area has moved up by seven row heights and row 12 begins eleven heights into it,
    // which leaves four, plus the area's offset of 1 and the row's own 3.
    EXPECT_EQ(palette.RowTop(12), 1 + 4 * PaletteModel::RowHeightTwips + 3);
}

TEST(PaletteModelTest, UniqueCaptionIgnoresLetterCaseAndTheRowItself) {
    PaletteModel palette;
    palette.AddRow(1, "Red");
    palette.AddRow(2, "red_1");
    palette.AddRow(3, "Blue");
    // Numbers are tried until one is free: "RED" meets "Red" and "RED_1" meets "red_1", so "RED_2"
    // is next. The spelling asked for is kept.
    EXPECT_EQ(palette.UniqueCaption("RED", 0), "RED_2");
    EXPECT_EQ(palette.UniqueCaption("blue", 0), "blue_1");
    // The second argument is the row being renamed, which may change the letter case of its own
    // caption without clashing with itself. Row 3 is "Blue", as AddRow keeps the order in which
    // rows were added.
    EXPECT_EQ(palette.UniqueCaption("bLUE", 3), "bLUE");
    EXPECT_EQ(palette.UniqueCaption("green", 0), "green");
}

TEST(PaletteModelTest, AddingUnderACaptionTakenByAnotherColourKeepsBothRows) {
    PaletteModel palette;
    ASSERT_TRUE(palette.AddColor(0x123456, "Red"));
    // The colour is new, so the row is added, and its caption gives way instead. Without the
    // suffix the next sort would merge the two rows and lose a colour.
    ASSERT_TRUE(palette.AddColor(0x0000FF, "red"));
    const std::vector<PaletteRow> expected{{0x123456, "Red"}, {0x0000FF, "red_1"}};
    EXPECT_EQ(palette.Rows(), expected);
}

TEST(PaletteModelTest, CaptionsLoseSeparatorsAndBlanksAndFallBackToTheColoursName) {
    struct Case {
        std::string caption;
        int32_t color;
        std::string stored;
    };
    // Semicolons and equals signs are removed because they separate the pieces of a stored colour
    // list. A caption with nothing left takes the colour's name, or its hex text where there is
    // none: 0x563412 has red 0x12 in its low byte and becomes "#123456". The fallback for 0x00FF00
    // is "lime", though the default palette calls that colour "green".
    const Case cases[] = {
        {"a;b=c", 1, "abc"},     {"  spaced out  ", 1, "spaced out"},
        {";=", 0x0000FF, "red"}, {"   ", 0x563412, "#123456"},
        {"", 0x00FF00, "lime"},
    };
    for (const Case& c : cases) {
        PaletteModel palette;
        palette.AddRow(c.color, c.caption);
        EXPECT_EQ(palette.Row(1).Caption, c.stored) << c.caption;
    }
}

TEST(PaletteModelTest, ACommittedCaptionIsCleanedMadeUniqueAndSorted) {
    PaletteModel palette;
    palette.SetDefaultPalette();
    palette.SetModified(false);
    palette.SetHighlightedRow(1);

    // The text is first cleaned to "WHITE", then clashes with "white" and becomes "WHITE_1".
    // Sorting moves the row from 1 to 7, so a row number held from before the commit no longer
    // points at the same colour, and the highlight is cleared.
    EXPECT_TRUE(palette.CommitCaption(1, "  WHITE; ", "black")); // row 1 is black
    EXPECT_EQ(palette.HighlightedRow(), 0);
    EXPECT_TRUE(palette.Modified());
    EXPECT_EQ(captions(palette),
              (std::vector<std::string>{"blue", "cyan", "green", "magenta", "red", "white", "WHITE_1", "yellow"}));
    EXPECT_EQ(palette.Row(7).Color, 0x000000);

    palette.SetModified(false);
    // Row 1 is now blue. Committing the caption it had before is no change: the call says false
    // and the palette stays unmodified.
    EXPECT_FALSE(palette.CommitCaption(1, "blue", "blue"));
    EXPECT_FALSE(palette.Modified());

    // The name of 0xFF0000 is "blue", which row 1 already bears; that is no clash with itself, so
    // no "_1" is added.
    EXPECT_TRUE(palette.CommitCaption(1, "", "mine"));
    EXPECT_EQ(palette.Row(1).Caption, "blue"); // the emptied caption became the colour's name
}

TEST(PaletteModelTest, TheScrollBarFollowsTheNumberOfRows) {
    struct Case {
        int rows;
        bool enabled;
        int32_t max;
        int32_t largeChange;
    };
    // Five rows still fit, so the bar is off and keeps 1 for its range and its large step. The
    // sixth row switches it on with a single further position, 6 - 5 = 1, and from there the range
    // grows by one with each row.
    const Case cases[] = {{0, false, 1, 1},  {5, false, 1, 1},  {6, true, 1, 1},
                          {15, true, 10, 2}, {35, true, 30, 2}, {55, true, 50, 4}};
    for (const Case& c : cases) {
        const PaletteModel palette = withRows(c.rows);
        EXPECT_EQ(palette.ScrollBar().Enabled, c.enabled) << c.rows;
        EXPECT_EQ(palette.ScrollBar().Max, c.max) << c.rows;
        EXPECT_EQ(palette.ScrollBar().LargeChange, c.largeChange) << c.rows;
        EXPECT_EQ(palette.RowsAreaHeight(), c.rows * PaletteModel::RowHeightTwips);
    }
}

TEST(PaletteModelTest, ScrollingClampsToTheBarAndStaysAtTheTopWithoutIt) {
    PaletteModel palette = withRows(8);
    // Eight rows give a highest position of 3, so 9 is cut to 3 and -4 becomes 0. Scrolling moves
    // the rows area upwards, by one row height for each position.
    palette.ScrollToRow(9);
    EXPECT_EQ(palette.ScrollBar().Value, 3);
    EXPECT_EQ(palette.RowsAreaTop(), 1 - 3 * PaletteModel::RowHeightTwips);
    palette.ScrollToRow(-4);
    EXPECT_EQ(palette.RowsAreaTop(), 1);

    PaletteModel few = withRows(4);
    // Position 1 lies within the range the bar keeps while it is off, so the range alone would not
    // hold the rows in place; a switched-off bar has to be checked too.
    few.ScrollToRow(1);
    EXPECT_EQ(few.RowsAreaTop(), 1);
}

TEST(PaletteModelTest, RemovingARowIsAChangeAndScrollsToPositionOne) {
    PaletteModel palette = withRows(9);
    palette.SetHighlightedRow(4);
    palette.ScrollToRow(4);
    // Removes "c103", and the rows below move up by one, which is why row 4 is "c104" afterwards.
    // The scroll position goes to 1 whatever it was, not to the nearest one still allowed.
    palette.RemoveRow(4);
    EXPECT_TRUE(palette.Modified());
    EXPECT_EQ(palette.RowCount(), 8);
    EXPECT_EQ(palette.Row(4).Caption, "c104");
    EXPECT_EQ(palette.HighlightedRow(), 0);
    EXPECT_EQ(palette.ScrollBar().Max, 3);
    EXPECT_EQ(palette.ScrollBar().Value, 1);

    EXPECT_TRUE(palette.RemoveColor(palette.Row(8).Color));
    // The colours made by withRows have nothing in their two lower bytes, so 0x777777 cannot be
    // among them. The call says false and leaves the rows alone.
    EXPECT_FALSE(palette.RemoveColor(0x777777));
    EXPECT_EQ(palette.RowCount(), 7);
}

TEST(PaletteModelTest, ModifiedFollowsAdditionsRemovalsLoadsAndClears) {
    PaletteModel palette;
    EXPECT_FALSE(palette.Modified());
    palette.AddColor(1, "one");
    EXPECT_TRUE(palette.Modified());
    // A load replaces the rows and starts out unmodified, even when the palette before it had
    // changes that were not saved.
    palette.LoadPalette({{2, "two"}}, "file");
    EXPECT_FALSE(palette.Modified());
    palette.RemoveColor(2);
    EXPECT_TRUE(palette.Modified());
    palette.SetModified(false);
    // The flag is lowered first, so this shows that clearing does not raise it, unlike removing a
    // colour.
    palette.ClearRows();
    EXPECT_FALSE(palette.Modified());
}

TEST(PaletteModelTest, PromptToSaveAsksOnlyForAModifiedPaletteWithRows) {
    struct Case {
        bool modified;
        bool hasRows;
        bool answerYes;
        bool saved;
        bool asked;
        bool result;
        bool modifiedAfter;
    };
    // The result is false just when saving was wanted and did not succeed, which tells the caller
    // to keep the palette. The question depends on the flag and the rows together; if either is
    // lacking, the result is true and the flag stays as it was. Answering No lowers the flag,
    // whereas after a Yes the prompt leaves it to the save function, which here does nothing to
    // it.
    const Case cases[] = {
        {false, true, true, true, false, true, false}, // nothing to save
        {true, false, true, true, false, true, true},  // nothing to lose
        {true, true, false, true, true, true, false},  // No: dropped
        {true, true, true, true, true, true, true},    // Yes, saved (the save clears it itself)
        {true, true, true, false, true, false, true},  // Yes, the save failed or was cancelled
    };
    for (const Case& c : cases) {
        PaletteModel palette;
        if (c.hasRows)
            palette.AddRow(1, "one");
        // Set after the row is added, so that the addition has no say in the flag the case starts
        // with.
        palette.SetModified(c.modified);
        bool asked = false;
        const bool result = palette.PromptToSavePalette(
            [&] {
                asked = true;
                return c.answerYes;
            },
            [&] { return c.saved; });
        // Whether the question was put is checked apart from the result, because true also comes
        // back when it was skipped.
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(palette.Modified(), c.modifiedAfter);
    }
}

TEST(PaletteModelTest, SortingKeepsTheFirstSpellingAndTheLastColourOfACaption) {
    PaletteModel palette;
    palette.AddRow(1, "b");
    palette.AddRow(2, "Apple");
    palette.AddRow(3, "APPLE");
    palette.AddRow(4, "a");
    palette.AddRow(5, "aPPle");
    // "Apple", "APPLE" and "aPPle" count as one here although they are still three rows, so the
    // size may be smaller than the number of rows until a sort has merged them.
    EXPECT_EQ(palette.CurrentPalette().size(), 3u); // one entry per caption, before any sort
    palette.SortRows();
    // "Apple" was the first spelling, and 5 is the colour of "aPPle", the last of the three.
    const std::vector<PaletteRow> expected{{4, "a"}, {5, "Apple"}, {1, "b"}};
    EXPECT_EQ(palette.Rows(), expected);
}

// Many rows sort as their captions compare without regard to case (a
// shorter one as if padded with blanks: "ab\t" < "ab" < "ab!"), the rows of
// one caption merged: captions with a long beginning in common, differing
// before, at and after eight bytes past it, in every letter case, some not
// ASCII. Both as read (some to be cleaned) and as the program writes them
// (all clean, sorted from where they are), opened and sorted again.
TEST(PaletteModelTest, ManyRowsSortAsTheirCaptionsCompare) {
    const std::vector<std::string> ends{"",           "a",         "B",  "ab", "AB!", "ab\t", "abcdefgh",   "ABCDEFGHI",
                                        "abcdefghij", "abcdefgh!", "Äb", "äB", "z",   "9",    "abcdefgh\tz"};
    // A fixed seed keeps a failure repeatable.
    std::mt19937 random(7);
    std::vector<PaletteRow> read;
    // The colour equals the row's place in the list, so a wrong colour in the result names the row
    // it was taken from. Two ends are joined out of 15, at most 225 captions for 3000 rows, which
    // makes many rows merge.
    for (int32_t colour = 0; colour < 3000; ++colour)
        read.push_back({colour, "Sea and sky " + ends[random() % ends.size()] + ends[random() % ends.size()]});
    std::vector<PaletteRow> clean = read;
    for (PaletteRow& row : clean)
        row.Caption = PaletteModel::CleanCaption(row.Caption, row.Color);

    // Each caption's first spelling and last colour, in the captions' order.
    std::vector<size_t> order(clean.size());
    // Sorts row numbers instead of rows. The sort must be stable: rows of one key then stay in the
    // order given, so the first of a group has the first spelling and the last has the last
    // colour.
    std::iota(order.begin(), order.end(), 0);
    const auto key = [&](size_t row) { return storekey::lowerCase(clean[row].Caption); };
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return storekey::compareKeys(key(a), key(b)) < 0; });
    std::vector<PaletteRow> expected;
    // Rows of one key now stand together. The first is taken whole, and those after it replace
    // just the colour: rows 3, 8 and 20 of one caption give the spelling of row 3 and the colour
    // of row 20.
    for (size_t at = 0; at < order.size(); ++at)
        if (at > 0 && key(order[at]) == key(order[at - 1]))
            expected.back().Color = clean[order[at]].Color;
        else
            expected.push_back(clean[order[at]]);

    // Loading cleans captions itself, so the raw list and the cleaned one must end in the same
    // rows.
    for (const std::vector<PaletteRow>* rows : {&read, &clean}) {
        PaletteModel palette;
        palette.LoadPalette(*rows, "many");
        EXPECT_EQ(palette.Rows(), expected) << (rows == &read ? "read" : "clean");
    }
    // The second way in: rows added one at a time and then sorted must match what a load gives.
    PaletteModel added;
    for (const PaletteRow& row : read)
        added.AddRow(row.Color, row.Caption);
    added.SortRows();
    EXPECT_EQ(added.Rows(), expected) << "added";
}

TEST(PaletteModelTest, LongCaptionsThatShareABeginningStayApart) {
    // The captions differ in their 71st byte alone, so a comparison that looked at a limited
    // beginning would take them for one and merge the rows.
    const std::string start(70, 'x');
    PaletteModel palette;
    palette.LoadPalette({{1, start + "a"}, {2, start + "b"}}, "long");
    EXPECT_EQ(palette.RowCount(), 2);
}

// The scroll range is set for the rows read, before those of one caption
// are merged.
TEST(PaletteModelTest, ALoadedPalettesScrollRangeCountsTheRowsRead) {
    PaletteModel palette;
    // Eight rows are read and five remain. The range is 8 - 5 = 3, whereas five rows by themselves
    // would have switched the bar off.
    palette.LoadPalette({{1, "a"}, {2, "A"}, {3, "b"}, {4, "B"}, {5, "c"}, {6, "C"}, {7, "d"}, {8, "e"}}, "pairs");
    EXPECT_EQ(palette.RowCount(), 5);
    EXPECT_TRUE(palette.ScrollBar().Enabled);
    EXPECT_EQ(palette.ScrollBar().Max, 3);
}

TEST(PaletteModelTest, ALoadedPaletteIsNamedSortedAndScrolledToPositionOne) {
    PaletteModel palette;
    palette.LoadPalette({{1, "f"}, {2, "e"}, {3, "d"}, {4, "c"}, {5, "b"}, {6, "a"}, {7, "g"}}, "Autumn");
    EXPECT_EQ(palette.CurrentPaletteName(), "Autumn");
    EXPECT_EQ(palette.PanelCaption(), "Palette: Autumn");
    EXPECT_EQ(palette.ProposedFileName(), "Autumn");
    EXPECT_EQ(palette.Row(1).Caption, "a");
    EXPECT_EQ(palette.ScrollBar().Value, 1);
    // Position 1 puts the second row at the top of the view, so a freshly loaded palette has its
    // first row scrolled out by one row height.
    EXPECT_EQ(palette.RowTop(1), 1 - PaletteModel::RowHeightTwips + 3); // just above the view
}

} // namespace
