// The symmetry and roll steps, cell by cell, on designs written as rows of
// letters (one letter a cell, one colour a letter).
#include "grid/model/DesignSteps.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using testing::ElementsAreArray;

namespace {

using Rows = std::vector<std::string>;

// The first row sets the width for all rows, so a design needs at least one row and rows of equal
// length.
QImage cells(const Rows& rows) {
    QImage image(static_cast<int>(rows.at(0).size()), static_cast<int>(rows.size()), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int letter = rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
            // Red carries the letter's code so that rows can read it back. The letter "a" (97)
            // becomes red 97, green 158 and blue 48.
            image.setPixel(x, y, qRgb(letter, 255 - letter, letter / 2));
        }
    return image;
}

// Undoes cells by reading the red channel alone, so a result can be compared as letters.
Rows rows(const QImage& image) {
    Rows result;
    for (int y = 0; y < image.height(); ++y) {
        std::string row;
        for (int x = 0; x < image.width(); ++x)
            row += static_cast<char>(qRed(image.pixel(x, y)));
        result.push_back(row);
    }
    return result;
}

// Builds a fresh image for each call because mirror changes its image in place; the shared designs
// stay as they are.
Rows mirrored(const Rows& design, PadDirection direction) {
    QImage image = cells(design);
    mirror(image, direction);
    return rows(image);
}

// Each roll works on the result of the one before, which lets a test check that a full turn
// restores the design.
Rows rolled(const Rows& design, PadDirection direction, int times = 1) {
    QImage image = cells(design);
    for (int i = 0; i < times; ++i)
        roll(image, direction);
    return rows(image);
}

// No letter repeats within a design, so a result shows where each cell came from. Sizes 3 and 5
// have a middle row and column, size 4 has none.
const Rows Square3{"abc", "def", "ghi"};
const Rows Square4{"abcd", "efgh", "ijkl", "mnop"};
const Rows Square5{"abcde", "fghij", "klmno", "pqrst", "uvwxy"};

} // namespace

TEST(DesignSteps, MirrorCopiesOneHalfOntoTheOtherAsTheTagSays) {
    // The direction names the half that is overwritten: Top receives the bottom rows, turned over.
    // For a corner, cells swap row and column: under TopRight the cell at row 0, column 1 takes
    // "d" from row 1, column 0. BottomRight reflects about the other diagonal, so "c", "e" and "g"
    // stay and the last cell takes "a". Diagonals need a square, hence the unchanged 3x2 case.
    const struct {
        const char* name;
        Rows design;
        PadDirection direction;
        Rows expected;
    } cases[] = {
        {"4x4 Top: rows 3, 2 onto 0, 1", Square4, PadDirection::Top, {"mnop", "ijkl", "ijkl", "mnop"}},
        {"5x5 Top: rows 4, 3, 2 onto 0, 1, 2",
         Square5,
         PadDirection::Top,
         {"uvwxy", "pqrst", "klmno", "pqrst", "uvwxy"}},
        {"4x4 Bottom", Square4, PadDirection::Bottom, {"abcd", "efgh", "efgh", "abcd"}},
        {"5x5 Bottom", Square5, PadDirection::Bottom, {"abcde", "fghij", "klmno", "fghij", "abcde"}},
        {"width 5 Left: columns 4, 3 onto 0, 1", {"abcde"}, PadDirection::Left, {"edcde"}},
        {"width 5 Right: columns 0, 1, 2 onto 4, 3, 2", {"abcde"}, PadDirection::Right, {"abcba"}},
        {"width 4 Left", {"abcd"}, PadDirection::Left, {"dccd"}},
        {"width 4 Right", {"abcd"}, PadDirection::Right, {"abba"}},
        {"TopRight: below the diagonal onto above", Square3, PadDirection::TopRight, {"adg", "deh", "ghi"}},
        {"BottomLeft: above the diagonal onto below", Square3, PadDirection::BottomLeft, {"abc", "bef", "cfi"}},
        {"BottomRight: upper left onto lower right", Square3, PadDirection::BottomRight, {"abc", "deb", "gda"}},
        {"TopLeft: lower right onto upper left", Square3, PadDirection::TopLeft, {"ifc", "hef", "ghi"}},
        {"a diagonal on 3x2 changes nothing", {"abc", "def"}, PadDirection::TopRight, {"abc", "def"}},
        {"width 1 Left", {"a", "b"}, PadDirection::Left, {"a", "b"}},
        {"width 1 Right", {"a", "b"}, PadDirection::Right, {"a", "b"}},
        {"height 1 Top", {"ab"}, PadDirection::Top, {"ab"}},
        {"height 1 Bottom", {"ab"}, PadDirection::Bottom, {"ab"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THAT(mirrored(c.design, c.direction), ElementsAreArray(c.expected));
    }
}

// With one cell, source and target are the same cell in all eight directions, the diagonal ones
// included, since 1x1 is square.
TEST(DesignSteps, OneCellStaysUnderEveryStep) {
    for (PadDirection direction : ClockwisePadOrder) {
        SCOPED_TRACE(std::string(DirectionTag(direction)));
        EXPECT_THAT(mirrored({"a"}, direction), ElementsAreArray(Rows{"a"}));
        EXPECT_THAT(rolled({"a"}, direction), ElementsAreArray(Rows{"a"}));
    }
}

// Width 7 has a middle column and height 4 has no middle row, so both kinds of half are covered.
// The second mirror copies rows that are already symmetric from left to right, so it keeps what
// the first one did.
TEST(DesignSteps, RightThenBottomIsSymmetricAboutBothAxes) {
    QImage design = cells({"abcdefg", "hijklmn", "opqrstu", "vwxyz01"});
    mirror(design, PadDirection::Right);
    mirror(design, PadDirection::Bottom);
    EXPECT_EQ(design, design.mirrored(true, false));
    EXPECT_EQ(design, design.mirrored(false, true));
}

TEST(DesignSteps, RollShiftsByOneCellAndWrapsRound) {
    const Rows design{"abc", "def"};
    // With two rows, Top and Bottom give the same result; the four-row design further down tells
    // them apart.
    const struct {
        PadDirection direction;
        Rows expected;
    } cases[] = {
        {PadDirection::Top, {"def", "abc"}},         {PadDirection::Bottom, {"def", "abc"}},
        {PadDirection::Left, {"bca", "efd"}},        {PadDirection::Right, {"cab", "fde"}},
        {PadDirection::TopRight, {"fde", "cab"}},    {PadDirection::TopLeft, {"efd", "bca"}},
        {PadDirection::BottomRight, {"fde", "cab"}}, {PadDirection::BottomLeft, {"efd", "bca"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(DirectionTag(c.direction)));
        EXPECT_THAT(rolled(design, c.direction), ElementsAreArray(c.expected));
    }
    // Rolls by whole turns, and a corner is the vertical then the horizontal roll.
    EXPECT_THAT(rolled(Square5, PadDirection::Right, 5), ElementsAreArray(Square5));
    // The height is 3 here, so three vertical rolls make the full turn, as five horizontal ones do
    // at width 5.
    EXPECT_THAT(rolled({"abcde", "fghij", "klmno"}, PadDirection::Top, 3),
                ElementsAreArray(Rows{"abcde", "fghij", "klmno"}));
    // Top moves the first row to the end, and the other rows go up by one.
    EXPECT_THAT(rolled(Square4, PadDirection::Top), ElementsAreArray(Rows{"efgh", "ijkl", "mnop", "abcd"}));
    // The Bottom roll brings "mnop" to the top; the Left roll then turns it into "nopm".
    EXPECT_THAT(rolled(Square4, PadDirection::BottomLeft), ElementsAreArray(Rows{"nopm", "bcda", "fghe", "jkli"}));
}

TEST(DesignSteps, OnWidthOneOnlyTheVerticalRollMoves) {
    const Rows column{"a", "b", "c"};
    EXPECT_THAT(rolled(column, PadDirection::Left), ElementsAreArray(column));
    EXPECT_THAT(rolled(column, PadDirection::Right), ElementsAreArray(column));
    // The horizontal part of a corner roll has nothing to move at width 1, so only the vertical
    // part shows.
    EXPECT_THAT(rolled(column, PadDirection::TopLeft), ElementsAreArray(rolled(column, PadDirection::Top)));
    EXPECT_THAT(rolled(column, PadDirection::Top), ElementsAreArray(Rows{"b", "c", "a"}));
}

TEST(PadDirection, TagsPositionsAndTheTwoButtonOrders) {
    // The cell is given as column, then row, in a 3x3 pad, so TopRight is {2, 0}. The centre {1,
    // 1} belongs to no direction.
    const struct {
        const char* tag;
        PadCell cell;
        bool diagonal;
    } clockwise[] = {{"TopLeft", {0, 0}, true},    {"Top", {1, 0}, false},        {"TopRight", {2, 0}, true},
                     {"Right", {2, 1}, false},     {"BottomRight", {2, 2}, true}, {"Bottom", {1, 2}, false},
                     {"BottomLeft", {0, 2}, true}, {"Left", {0, 1}, false}};
    // The table must stand in the order of ClockwisePadOrder, because the index alone pairs the
    // two. Tags are checked both ways, from direction to text and back.
    for (size_t index = 0; index < 8; ++index) {
        const auto& c = clockwise[index];
        SCOPED_TRACE(c.tag);
        const PadDirection direction = ClockwisePadOrder[index];
        EXPECT_EQ(DirectionTag(direction), c.tag);
        EXPECT_EQ(DirectionFromTag(c.tag), direction);
        EXPECT_EQ(PadPosition(direction), c.cell);
        EXPECT_EQ(IsDiagonal(direction), c.diagonal);
    }
    // The gradient's pad: tag and FromDirection by button index.
    const std::pair<const char*, int32_t> rowByRow[] = {{"TopLeft", 0}, {"Top", 1},        {"TopRight", 2},
                                                        {"Left", 7},    {"Right", 3},      {"BottomLeft", 6},
                                                        {"Bottom", 5},  {"BottomRight", 4}};
    // The gradient's numbers run clockwise from TopLeft, while the buttons run row by row. So
    // Left, the fourth button, gives 7, and BottomRight, the last one, gives 4.
    for (size_t index = 0; index < 8; ++index) {
        EXPECT_EQ(DirectionTag(RowByRowPadOrder[index]), rowByRow[index].first);
        EXPECT_EQ(GradientFromDirection(RowByRowPadOrder[index]), rowByRow[index].second);
    }
    // A tag that matches no direction gives no value instead of a default, and case counts in the
    // match.
    EXPECT_EQ(DirectionFromTag(""), std::nullopt);
    EXPECT_EQ(DirectionFromTag("topleft"), std::nullopt);
}
