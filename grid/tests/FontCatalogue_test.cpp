/*
 * Checks how a font list is filtered, sorted and preselected, first on a fake catalogue and then
 * on the fonts of the machine. The installed tests need D050000L, Standard Symbols PS and DejaVu
 * Sans, with the first two as the only symbol fonts.
 */
#include "grid/FontCatalogue.h"

#include "grid/tests/StampDialogTestSupport.h"

#include <QFont>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

TEST(FontListTest, AllOrOnlySymbolFontsSortedWithTheCurrentNameSelected) {
    FakeFontCatalogue fonts;
    fonts.families = {"Zapf", "arial", "Symbolic", "Dings", "Courier"};
    fonts.symbolFonts = {"Symbolic", "Dings"};
    const struct {
        bool symbolsOnly;
        std::string current;
        std::vector<std::string> names;
        int selected;
    } cases[] = {
        {false, "Courier", {"arial", "Courier", "Dings", "Symbolic", "Zapf"}, 1},
        {false, "courier", {"arial", "Courier", "Dings", "Symbolic", "Zapf"}, -1}, // case counts
        {false, "Tahoma", {"arial", "Courier", "Dings", "Symbolic", "Zapf"}, -1},
        {true, "Symbolic", {"Dings", "Symbolic"}, 1},
        {true, "Courier", {"Dings", "Symbolic"}, -1},
    };
    for (const auto& c : cases) {
        // Sorting ignores case, or arial would come last. The selected index counts within the
        // filtered list: Symbolic is 1 among the symbol fonts but 3 among all. A name that is not
        // listed gives -1.
        const FontListing listing = ListFonts(fonts, c.symbolsOnly, c.current);
        EXPECT_EQ(listing.names, c.names) << c.current;
        EXPECT_EQ(listing.selected, c.selected) << c.current;
    }
}

TEST(InstalledFontsTest, TheFreeSymbolFontsAreListedOnceEachAsSymbolFonts) {
    const FontCatalogue& fonts = InstalledFontCatalogue();
    const std::vector<std::string> families = fonts.Families();
    for (const std::string family : {"D050000L", "Standard Symbols PS", "DejaVu Sans"})
        EXPECT_EQ(std::count(families.begin(), families.end(), family), 1) << family;
    // Qt appends the foundry in brackets when several supply the same family; the catalogue must
    // not pass that on.
    for (const std::string& family : families)
        EXPECT_EQ(family.find(" ["), std::string::npos) << family;
    EXPECT_TRUE(fonts.IsSymbolFont("D050000L"));
    EXPECT_TRUE(fonts.IsSymbolFont("Standard Symbols PS"));
    EXPECT_FALSE(fonts.IsSymbolFont("DejaVu Sans"));
    EXPECT_EQ(ListFonts(fonts, true, "").names, (std::vector<std::string>{"D050000L", "Standard Symbols PS"}));
}

TEST(InstalledFontsTest, AGlyphIsTheCharacterOfItsCode) {
    const QFont font(QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(InstalledFontCatalogue().GlyphText(font, 65), "A");
    // Code 200 lies beyond ASCII and must come out as the character U+00C8.
    EXPECT_EQ(InstalledFontCatalogue().GlyphText(font, 200), "\u00C8");
}

} // namespace
