#include "mosaic/portfolio/model/PortfolioLayout.h"
#include "mosaic/portfolio/model/PortfolioNames.h"
#include "mosaic/portfolio/model/PortfolioPrintLayout.h"

#include <QFont>
#include <QFontMetricsF>
#include <gtest/gtest.h>
#include <algorithm>
#include <string>

using portfolio::SlotCaptions;

namespace {

// ---- Names

TEST(PortfolioNames, UntitledNamesCountUpAndAFreedNameIsTakenAgain) {
    SlotCaptions captions;
    for (const char* expected : {"Untitled", "Untitled_1", "Untitled_2"}) {
        const std::string name = portfolio::UniqueName(captions, "Untitled");
        EXPECT_EQ(name, expected);
        captions.push_back(name);
    }
    captions[1].reset(); // Untitled_1 deleted
    EXPECT_EQ(portfolio::UniqueName(captions, "Untitled"), "Untitled_1");
    // The name is given back as it was, blanks and all.
    EXPECT_EQ(portfolio::UniqueName(captions, " Rose "), " Rose ");
}

TEST(PortfolioNames, NamesCompareTrimmedWithoutRegardToCaseAndSkipOneSlot) {
    const SlotCaptions captions{"Untitled", std::nullopt, "Rose", "Ärger"};
    const struct {
        const char* name;
        int skipped;
        bool inUse;
    } cases[] = {
        {"untitled", 1, true}, {"  Untitled ", 2, true}, {"Untitled", 0, false}, // its own name
        {"Rose", 0, true},     {"Rose_", -1, false},     {"ärger", -1, true},    {"", -1, false}, {"Lily", -1, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(portfolio::NameInUse(captions, c.name, c.skipped), c.inUse) << c.name << " skipping " << c.skipped;
    // A free slot's old caption counts for nothing.
    EXPECT_EQ(portfolio::UniqueName({std::nullopt, "Rose"}, "rose"), "rose_1");
}

TEST(PortfolioNames, NamesGivenFromOneSetAreThoseGivenOneAtATime) {
    // A page with gaps in its numbers and names that differ only in case
    // and blanks; each name given is taken before the next is asked for.
    SlotCaptions page{"Rose", "rose_1", std::nullopt, " ROSE_3 "};
    portfolio::NamesInUse names(page);
    std::vector<std::string> given;
    for (const char* caption : {"Rose", "rose", "Rose_2", "Rose", " Rose", "Lily", "lily", "", ""}) {
        const std::string name = names.unique(caption);
        EXPECT_EQ(name, portfolio::UniqueName(page, caption)) << caption;
        names.add(name);
        page.push_back(name);
        given.push_back(name);
    }
    EXPECT_EQ(given, (std::vector<std::string>{"Rose_2", "rose_4", "Rose_2_1", "Rose_5", " Rose_6", "Lily", "lily_1",
                                               "", "_1"}));
    EXPECT_TRUE(names.contains(" lily_1 "));
    EXPECT_FALSE(portfolio::NamesInUse(page, 3).contains("rose_3")) << "the skipped slot's name";
}

// ---- Layout

TEST(PortfolioLayout, CellsFillRowsAndSkipFreeSlots) {
    // 150-twip gaps, cells of 1200 x 1500 in a panel 4000 wide: two a row.
    const auto places = portfolio::LayoutPositions({true, false, true, true, true}, 150, 1200, 1500, 4000);
    ASSERT_EQ(places.size(), 5u);
    EXPECT_EQ(places[0], QPointF(150, 150));
    EXPECT_FALSE(places[1]);
    EXPECT_EQ(places[2], QPointF(1500, 150));
    EXPECT_EQ(places[3], QPointF(150, 1800));
    EXPECT_EQ(places[4], QPointF(1500, 1800));
}

TEST(PortfolioLayout, APanelNarrowerThanACellShowsOneItemARowAtTheGap) {
    const auto places = portfolio::LayoutPositions({true, true, true}, 150, 1200, 1500, 900);
    for (size_t slot = 0; slot < places.size(); ++slot)
        EXPECT_EQ(places[slot], QPointF(150, 150 + 1650.0 * static_cast<double>(slot))) << slot;
}

// Items A to E in slots 0 to 4, one row of cells 1000 wide, 150 apart; the
// comparison point of a cell is half a gap right of its middle.
class DropTable : public testing::Test {
protected:
    static std::vector<std::optional<QRectF>> cells() {
        std::vector<std::optional<QRectF>> row;
        for (int slot = 0; slot < 5; ++slot)
            row.emplace_back(QRectF(150 + 1150 * slot, 150, 1000, 1200));
        return row;
    }
    static double comparisonX(int slot) { return 150 + 1150 * slot + 75 + 500; }

    static std::string dropped(int16_t from, QPointF centre) {
        std::string order = "ABCDE";
        const int16_t to = portfolio::DropTarget(cells(), from, centre, 150);
        portfolio::MoveSlotContent(order, static_cast<size_t>(from), static_cast<size_t>(to));
        return order;
    }
};

TEST_F(DropTable, AnItemLandsBeforeOrAfterTheItemItIsDroppedOn) {
    const struct {
        const char* what;
        int16_t from;
        QPointF centre;
        const char* order;
    } cases[] = {
        {"A on D, left", 0, {comparisonX(3) - 1, 700}, "BCADE"},
        {"A on D, right", 0, {comparisonX(3) + 1, 700}, "BCDAE"},
        {"E on B, left", 4, {comparisonX(1) - 1, 700}, "AEBCD"},
        {"E on B, right", 4, {comparisonX(1), 700}, "ABECD"},
        {"B into the gap after A", 1, {150 + 1000 + 75, 700}, "ABCDE"},
        {"A on empty space", 0, {3000, 5000}, "BCDEA"},
        {"C on empty space", 2, {-500, 700}, "ABDEC"},
        {"C on its own cell", 2, {comparisonX(2) - 100, 700}, "ABCDE"},
        {"C a little right on its own cell", 2, {comparisonX(2) + 100, 700}, "ABCDE"},
        {"A just inside the widened edge of E", 0, {150 + 1150 * 4 + 1000 + 75, 150 + 1200 + 75}, "BCDEA"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dropped(c.from, c.centre), c.order) << c.what;
}

TEST_F(DropTable, FreeSlotsAreNeitherHitNorTheEnd) {
    auto withGap = cells();
    withGap[4].reset(); // E's slot free: D is the last item
    EXPECT_EQ(portfolio::DropTarget(withGap, 0, {150 + 1150 * 4 + 500, 700}, 150), 3);
    EXPECT_EQ(portfolio::DropTarget(withGap, 0, {comparisonX(3) + 1, 700}, 150), 3);
}

// ---- Printing

constexpr double Mm = portfolio::TwipsPerMillimetre;
// An A4 sheet's printable area less 10 pt margins, in twips.
constexpr double AreaWidth = 575 * 20;
constexpr double AreaHeight = 822 * 20;

TEST(PortfolioPrintLayout, TheFirstItemStandsAt20mmUnderTheHeaderOfPageOne) {
    const auto pages = portfolio::LayoutPrintedPages({QSizeF(1500, 1500)}, AreaWidth, AreaHeight, "");
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].header, " - Page 1.");
    ASSERT_EQ(pages[0].items.size(), 1u);
    EXPECT_DOUBLE_EQ(pages[0].items[0].place.x(), 20 * Mm);
    EXPECT_DOUBLE_EQ(pages[0].items[0].place.y(), 20 * Mm);
    EXPECT_DOUBLE_EQ(portfolio::HeaderPlace().x(), 20 * Mm);
    EXPECT_DOUBLE_EQ(portfolio::HeaderPlace().y(), 5 * Mm);
    EXPECT_DOUBLE_EQ(portfolio::CreditLinePlace(AreaHeight, 200).y(), AreaHeight - 10 * Mm - 200);
    EXPECT_EQ(portfolio::LayoutPrintedPages({QSizeF(1500, 1500)}, AreaWidth, AreaHeight, "/a/Roses.vjPort")[0].header,
              "/a/Roses.vjPort - Page 1.");
}

// Where every item of a layout stands: "page: x,y" in whole millimetres.
std::vector<std::string> placesOf(const std::vector<portfolio::PrintedPage>& pages) {
    std::vector<std::string> places;
    for (const auto& page : pages)
        for (const auto& item : page.items)
            places.push_back(std::to_string(page.number) + ": " + std::to_string(std::lround(item.place.x() / Mm)) +
                             "," + std::to_string(std::lround(item.place.y() / Mm)));
    return places;
}

TEST(PortfolioPrintLayout, RowsAndPagesBreakWhereTheNextCellAnd5mmWouldPassTheEdge) {
    // 250-pixel cells (3750 twips, about 66 mm) fit two a row and three rows
    // a page: the third row ends at 20 + 3 x 66 + 2 x 20 = 258 mm of 290.
    const std::vector<QSizeF> big(7, QSizeF(3750, 3750));
    EXPECT_EQ(placesOf(portfolio::LayoutPrintedPages(big, AreaWidth, AreaHeight, "")),
              (std::vector<std::string>{"1: 20,20", "1: 106,20", "1: 20,106", "1: 106,106", "1: 20,192", "1: 106,192",
                                        "2: 20,20"}));
    const auto pages = portfolio::LayoutPrintedPages(big, AreaWidth, AreaHeight, "P");
    EXPECT_EQ(pages[1].header, "P - Page 2.");

    // A sheet one cell wide, just high enough for a second row: that row
    // opens a new page once its cell and 5 mm pass the bottom.
    const std::vector<QSizeF> two(2, QSizeF(3750, 3750));
    const double narrow = 3750 + 45 * Mm;
    const double fitting = 20 * Mm + 3750 + 20 * Mm + 3750 + 5 * Mm;
    EXPECT_EQ(placesOf(portfolio::LayoutPrintedPages(two, narrow, fitting, "")),
              (std::vector<std::string>{"1: 20,20", "1: 20,106"}));
    EXPECT_EQ(placesOf(portfolio::LayoutPrintedPages(two, narrow, fitting - 1, "")),
              (std::vector<std::string>{"1: 20,20", "2: 20,20"}));
}

TEST(PortfolioPrintLayout, CellsFollowTheThumbnailSize) {
    // 75-pixel cells (1125 twips, about 20 mm): four a row, as a fifth and
    // 5 mm would end at 204 mm of 203.
    const auto small =
        portfolio::LayoutPrintedPages(std::vector<QSizeF>(7, QSizeF(1125, 1125)), AreaWidth, AreaHeight, "");
    EXPECT_EQ(placesOf(small)[1], "1: 60,20");
    EXPECT_EQ(placesOf(small)[3], "1: 140,20");
    EXPECT_EQ(placesOf(small)[4], "1: 20,60");
    EXPECT_DOUBLE_EQ(portfolio::CaptionWidthLimit(QSizeF(1125, 1125)), 1125 + 10 * Mm);
    EXPECT_DOUBLE_EQ(portfolio::CaptionWidthLimit(QSizeF(3750, 3750)), 3750 + 10 * Mm);
}

// A font measures a text in fixed-point device pixels, which overflow past
// some millions: a caption of millions of characters measured whole would
// seem to fit, and be printed whole, taking seconds. Such a caption is
// measured only as far as the limit needs.
TEST(PortfolioPrintLayout, ACaptionOfMillionsOfCharactersIsMeasuredOnlyAsFarAsTheLimit) {
    size_t longestMeasured = 0;
    const auto width = [&](const std::string& text) {
        longestMeasured = std::max(longestMeasured, text.size());
        const double pixels = 70.0 * static_cast<double>(text.size());
        return pixels < (1 << 25) ? pixels : -1.0; // the overflow
    };
    const std::string caption(3'000'000, 'x');
    const std::string printed = portfolio::FitPrintedCaption(caption, 7000, width);
    EXPECT_EQ(printed, std::string(97, 'x') + "...");
    EXPECT_LT(longestMeasured, 1000u);
}

TEST(PortfolioPrintLayout, ALongCaptionIsShortenedWithDotsAndCentredUnderItsCell) {
    QFont tahoma("Tahoma");
    tahoma.setPointSize(8);
    const QFontMetricsF metrics(tahoma);
    const auto width = [&](const std::string& text) {
        return metrics.horizontalAdvance(QString::fromStdString(text)) * 15;
    };
    const double limit = portfolio::CaptionWidthLimit(QSizeF(75 * 15, 75 * 15));
    const std::string forty(40, 'W');
    const std::string printed = portfolio::FitPrintedCaption(forty, limit, width);
    ASSERT_TRUE(printed.ends_with("...")) << printed;
    EXPECT_LE(width(printed), limit);
    // One more letter would not have fitted.
    EXPECT_GT(width(forty.substr(0, printed.size() - 3 + 1) + "..."), limit);
    EXPECT_EQ(portfolio::FitPrintedCaption("Rose", limit, width), "Rose");
    // Characters are dropped whole.
    const std::string accented = portfolio::FitPrintedCaption("ÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄ", limit, width);
    EXPECT_TRUE(QString::fromStdString(accented).startsWith(QString::fromUtf8("ÄÄ")));
    EXPECT_EQ(QString::fromStdString(accented).toStdString(), accented);
    EXPECT_TRUE(accented.ends_with("...")) << accented;
    // Nothing fits: the dots alone.
    EXPECT_EQ(portfolio::FitPrintedCaption("Rose", 1, width), "...");

    // Each dropped character is one fewer to fit, whatever the caption's
    // length: the same caption many times longer ends the same way.
    std::string book;
    while (book.size() < 5'000)
        book += "Boats and gulls over grey water. ";
    const std::string shortBook = book.substr(0, 40);
    EXPECT_EQ(portfolio::FitPrintedCaption(book, limit, width), portfolio::FitPrintedCaption(shortBook, limit, width));
    EXPECT_EQ(portfolio::FitPrintedCaption(book, 1, width), "...");
    EXPECT_EQ(portfolio::FitPrintedCaption("", limit, width), "");

    const QPointF place = portfolio::CaptionPlace(QPointF(1000, 2000), QSizeF(1500, 1500), 600);
    EXPECT_DOUBLE_EQ(place.x(), 1000 + 750 - 300);
    EXPECT_DOUBLE_EQ(place.y(), 2000 + 1500 + 2 * Mm);
}

} // namespace
