// The art-work design: the text a page keeps and gives, and how a loaded
// text replaces the design, its picture and its settings.
#include "artwork/model/ArtWorkDesign.h"
#include "artwork/model/tests/ArtWorkTestPrinters.h"

#include "core/model/DesignContainer.h"
#include "platform/gui/ColorValue.h"
#include "platform/gui/Screen.h"

#include <gtest/gtest.h>

using artwork::ArtWorkDesign;
using artwork::EffectSettings;
using platform::gui::colorValue;

namespace {

// Each test runs on a fresh fixture, so its design starts with nothing loaded. The twips-per-pixel
// scale is set through a free function and outlives the fixture; TearDown sets it to 0 so that a
// later test cannot lean on the 15 used here.
class ArtWorkDesignTest : public testing::Test {
protected:
    void SetUp() override { platform::gui::setTwipsPerPixel(15); }
    void TearDown() override { platform::gui::setTwipsPerPixel(0); }

    ArtWorkDesign design;
    // A row line runs along x and its number along y, so blue, the first cell of Row2, is point(0,
    // 1). Colours may be named or written as #RRGGBB.
    const std::string twoByTwo = "Width=2\r\nHeight=2\r\nRow1=#FF0000,#00FF00\r\nRow2=blue,#FFFFFF";
};

} // namespace

TEST_F(ArtWorkDesignTest, NothingLoadedGivesTheEmptyText) {
    EXPECT_EQ(design.Pattern(EffectSettings{}), "");
    EXPECT_FALSE(design.Loaded());
    EXPECT_EQ(design.picDraw().widthPixels(), 0);
}

TEST_F(ArtWorkDesignTest, AGridDesignLoadsItsCellsAndDefaultSettings) {
    // The text goes in packed, yet StoredPattern answers the plain one, since loading unpacks it.
    const auto settings = design.setPattern(modMain::PackDesign(twoByTwo));
    ASSERT_TRUE(settings);
    EXPECT_EQ(*settings, EffectSettings{});
    EXPECT_TRUE(design.Loaded());
    EXPECT_EQ(design.StoredPattern(), twoByTwo);
    EXPECT_EQ(design.DesignWidth(), 2);
    EXPECT_EQ(design.DesignHeight(), 2);
    const auto& cells = design.picDraw();
    ASSERT_EQ(cells.widthPixels(), 2);
    ASSERT_EQ(cells.heightPixels(), 2);
    EXPECT_EQ(cells.point(0, 0), colorValue(255, 0, 0));
    EXPECT_EQ(cells.point(1, 0), colorValue(0, 255, 0));
    EXPECT_EQ(cells.point(0, 1), colorValue(0, 0, 255));
}

TEST_F(ArtWorkDesignTest, TheWriterKeepsDesignLinesAsTheyCameAndDropsTheRest) {
    // The keys' beginnings decide what is kept, in any case: Rowing=boats and Heightened stay
    // though they name no row or size, while the blank line and Comment are dropped. Swirl=90 goes
    // too, because the effect lines are written anew from the settings passed in, here with
    // Swirl=30.
    const std::string loaded = "width=2\r\n\r\nHEIGHT=1\r\nComment=kept until written\r\nrow1=red,red\r\n"
                               "Rowing=boats\r\nSwirl=90\r\nHeightened\r\n";
    ASSERT_TRUE(design.setPattern(loaded));
    EXPECT_EQ(design.StoredPattern(), loaded);

    EffectSettings settings;
    settings.Swirl = 30;
    const std::string packed = design.Pattern(settings);
    const std::string plain = "width=2\r\nHEIGHT=1\r\nrow1=red,red\r\nRowing=boats\r\nHeightened\r\n" +
                              artwork::EffectSettingsLines(settings);
    EXPECT_EQ(packed.substr(0, 8), "VJdes1.0");
    EXPECT_EQ(modMain::UnpackDesign(packed), plain);
    // Pattern also replaces the stored text with the plain form of what it wrote, so the check
    // against the loaded text has to come before the call.
    EXPECT_EQ(design.StoredPattern(), plain);
}

TEST_F(ArtWorkDesignTest, SizeLinesWithBlanksBeforeTheirKeysAreWrittenBack) {
    ASSERT_TRUE(design.setPattern(" Width=1\r\n  Height=1\r\n Row1=red\r\n"));
    const std::string written = design.Pattern(EffectSettings{});
    // The three lines take 10 + 12 + 11 = 33 characters with their line ends; the effect lines
    // follow them.
    EXPECT_EQ(modMain::UnpackDesign(written).substr(0, 33), " Width=1\r\n  Height=1\r\n Row1=red\r\n");
    EXPECT_TRUE(design.setPattern(written)); // the saved design opens again
}

TEST_F(ArtWorkDesignTest, WrittenTextLoadsBackTheSameDesignAndSettings) {
    ASSERT_TRUE(design.setPattern(twoByTwo));
    EffectSettings settings;
    settings.SwirlOption = artwork::SwirlClockwise;
    settings.Swirl = 45;
    settings.Balance = true;
    settings.ColorizeColor = 0x00FF80;
    const std::string text = design.Pattern(settings);

    ArtWorkDesign again;
    const auto read = again.setPattern(text);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, settings);
    EXPECT_EQ(again.Pattern(settings), text);
    EXPECT_EQ(again.picDraw().image(), design.picDraw().image());
}

TEST_F(ArtWorkDesignTest, ASizeThatIsNoDesignSideChangesNothing) {
    ASSERT_TRUE(design.setPattern(twoByTwo));
    const QImage cells = design.picDraw().image();
    // Sides run from 1 to 150 after rounding, so 0.4 fails as 0. Each text also brings black cells
    // and Swirl=90, so that a load refused halfway would show in the cells or the stored text.
    for (const std::string size :
         {"Width=0\r\nHeight=2", "Width=151\r\nHeight=2", "Width=99999\r\nHeight=2", "Width=2\r\nHeight=0",
          "Width=2\r\nHeight=1e9", "Width=two\r\nHeight=2", "Height=2", "Width=2", "Width=0.4\r\nHeight=1", ""}) {
        EXPECT_FALSE(design.setPattern(size + "\r\nRow1=black,black\r\nSwirl=90")) << size;
        EXPECT_EQ(design.StoredPattern(), twoByTwo);
        EXPECT_EQ(design.DesignWidth(), 2);
        EXPECT_EQ(design.picDraw().image(), cells);
    }
    const std::string packed = modMain::PackDesign(twoByTwo);
    EXPECT_FALSE(design.setPattern(packed.substr(0, packed.size() - 4))) << "a damaged container";
    EXPECT_TRUE(design.setPattern("Width=1.5\r\nHeight=150.5\r\nRow1=red")) << "halves go to even: 2 x 150";
    EXPECT_EQ(design.DesignWidth(), 2);
    EXPECT_EQ(design.DesignHeight(), 150);
}
