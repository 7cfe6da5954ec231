// The Art Work page's document: the settings it holds follow a load, go
// into the text it writes, and keep to their rules when changed, reset or
// committed; the proportions size the art work and outlive a load.
#include "artwork/model/ArtWorkDocument.h"
#include "artwork/model/tests/ArtWorkTestPrinters.h"

#include "core/model/DesignContainer.h"
#include "core/model/PatternText.h"
#include "platform/gui/Screen.h"

#include <gtest/gtest.h>

using artwork::ArtWorkDocument;
using artwork::EffectSettings;

namespace {

// The document under test is new for each test, with default settings and square proportions. As
// the twips-per-pixel scale is not part of it, SetUp and TearDown set and clear that around each
// test.
class ArtWorkDocumentTest : public testing::Test {
protected:
    void SetUp() override { platform::gui::setTwipsPerPixel(15); }
    void TearDown() override { platform::gui::setTwipsPerPixel(0); }

    // The settings that a written text reads back as.
    static EffectSettings writtenSettings(const std::string& packed) {
        // Reads the written text without going through a document, so a test can tell what was
        // written from what the document merely holds.
        return artwork::ReadEffectSettings(modMain::ParseKeyValues(modMain::UnpackDesign(packed)));
    }

    // Every setting away from its default.
    static EffectSettings allChanged() {
        EffectSettings settings;
        for (const artwork::BooleanSetting& box : artwork::BooleanSettings)
            settings.*box.member = true;
        // One below the maximum is inside every slider's range and differs from the default
        // whether that is 0 or, as for Hue, the maximum: 100 gives 99. Walking the tables takes in
        // a setting that is added to them later.
        for (const artwork::NumberSetting& slider : artwork::NumberSettings)
            settings.*slider.member = static_cast<int16_t>(slider.max - 1);
        // The swirl option and the colour are in neither table and are set by hand.
        settings.SwirlOption = artwork::SwirlClockwise;
        settings.ColorizeColor = 0x102030;
        return settings;
    }

    // Changes every setting of the document, one at a time, as the page's
    // controls do.
    void changeEverySetting(const EffectSettings& to) {
        for (const artwork::BooleanSetting& box : artwork::BooleanSettings)
            document.setEffect(box.member, to.*box.member);
        // The number and swirl setters answer whether they took the value; a refusal here would
        // leave the old setting and spoil the comparison that follows.
        for (const artwork::NumberSetting& slider : artwork::NumberSettings)
            EXPECT_TRUE(document.setEffect(slider.member, to.*slider.member)) << slider.key;
        EXPECT_TRUE(document.setSwirlOption(to.SwirlOption));
        document.setColorizeColor(to.ColorizeColor);
    }

    ArtWorkDocument document;
    const std::string twoByOne = "Width=2\r\nHeight=1\r\nRow1=red,blue";
};

} // namespace

TEST_F(ArtWorkDocumentTest, TheSettingsFollowEveryLoadAndARefusedOneChangesNothing) {
    EXPECT_EQ(document.Pattern(), "") << "nothing loaded";
    EXPECT_EQ(document.Settings(), EffectSettings{});

    const std::string artWork = twoByOne + "\r\nSwirl=90\r\nSwirl direction=Anti-clockwise\r\nMorph=True";
    ASSERT_TRUE(document.setPattern(artWork));
    EffectSettings expected;
    expected.Swirl = 90;
    // The text Anti-clockwise reads as SwirlClockwise, and the key Morph sets Balance: the words
    // in the file and the names in the code differ.
    expected.SwirlOption = artwork::SwirlClockwise;
    expected.Balance = true;
    EXPECT_EQ(document.Settings(), expected);

    // Flip is changed after the load, so the refused text (151 is over the limit of 150) must
    // neither bring in its Rotate=90 nor put back the settings as they were loaded.
    document.setEffect(&EffectSettings::Flip, true);
    EXPECT_FALSE(document.setPattern("Width=151\r\nHeight=1\r\nRotate=90"));
    expected.Flip = true;
    EXPECT_EQ(document.Settings(), expected) << "a refused text keeps the settings as they were changed";
    EXPECT_EQ(document.Design().DesignWidth(), 2);

    // The grid design has no effect lines, so the load clears the swirl and also the Flip set by
    // hand.
    ASSERT_TRUE(document.setPattern(modMain::PackDesign(twoByOne)));
    EXPECT_EQ(document.Settings(), EffectSettings{}) << "a grid design has every effect at its default";
}

TEST_F(ArtWorkDocumentTest, TheTextHoldsTheSettingsAsChangedSinceTheLoad) {
    // The loaded Border and Sketch lines must not come back in the written text: the document
    // writes the settings it holds now.
    ASSERT_TRUE(document.setPattern(twoByOne + "\r\nBorder=5\r\nSketch=True"));
    const EffectSettings changed = allChanged();
    changeEverySetting(changed);

    EXPECT_EQ(document.Settings(), changed);
    const std::string text = document.Pattern();
    EXPECT_EQ(writtenSettings(text), changed);

    ArtWorkDocument again;
    ASSERT_TRUE(again.setPattern(text));
    EXPECT_EQ(again.Settings(), changed);
    EXPECT_EQ(again.Pattern(), text);
}

TEST_F(ArtWorkDocumentTest, AValueNoControlWouldTakeIsRefusedAndKeepsTheSetting) {
    ASSERT_TRUE(document.setPattern(twoByOne));
    struct Case {
        // A pointer to member lets one table try different settings through the same setter.
        int16_t EffectSettings::*member;
        int16_t value;
        bool taken;
    };
    // The setter takes a value as it is or not at all: nothing is clamped, and -15 is not turned
    // into 15. The pairs stand on both sides of each limit, 720 for Swirl and 2 for
    // ThreeDColorize.
    const Case cases[] = {
        {&EffectSettings::Swirl, 720, true},         {&EffectSettings::Swirl, 721, false},
        {&EffectSettings::Swirl, -15, false},        {&EffectSettings::ThreeDColorize, 2, true},
        {&EffectSettings::ThreeDColorize, 3, false}, {&EffectSettings::Hue, 0, true},
        {&EffectSettings::Hue, 101, false},
    };
    for (const Case& c : cases) {
        // Taken anew for each case, as the document carries over from one to the next: after 720
        // is taken, the refused 721 and -15 must both leave 720.
        const EffectSettings before = document.Settings();
        EXPECT_EQ(document.setEffect(c.member, c.value), c.taken) << c.value;
        EXPECT_EQ(document.Settings().*c.member, c.taken ? c.value : before.*c.member) << c.value;
    }
    for (int16_t option : {-1, 2}) {
        EXPECT_FALSE(document.setSwirlOption(option));
        EXPECT_EQ(document.Settings().SwirlOption, artwork::SwirlAntiClockwise);
    }
}

TEST_F(ArtWorkDocumentTest, ResetSetsBackItsOwnEffectsOnly) {
    ASSERT_TRUE(document.setPattern(twoByOne));
    const EffectSettings changed = allChanged();
    changeEverySetting(changed);

    document.ResetEffects();
    // Starting from every setting changed shows both halves of the rule: the ones listed below go
    // back, while the others, such as Explode, Grayscale and the colorize amounts, keep their
    // changed values.
    EffectSettings expected = changed;
    expected.Flip = expected.Flop = expected.Implode = expected.Negative = expected.Sketch = false;
    expected.SwirlOption = artwork::SwirlAntiClockwise;
    expected.ThreeDColorize = expected.Swirl = expected.Border = expected.Rotate = 0;
    EXPECT_EQ(document.Settings(), expected);
    EXPECT_EQ(writtenSettings(document.Pattern()), expected);
}

TEST_F(ArtWorkDocumentTest, ACommittedDesignHasEveryEffectAtItsDefault) {
    ASSERT_TRUE(document.setPattern(twoByOne + "\r\nRotate=90"));
    document.setEffect(&EffectSettings::Negative, true);
    // Moved away from the square default, so that the check after the commit can tell kept
    // proportions from reset ones.
    ASSERT_TRUE(document.setProportions(artwork::ProportionsPattern));

    // Even effect lines in the committed text do not count.
    ASSERT_TRUE(document.CommitDesign("Width=1\r\nHeight=1\r\nRow1=#808080\r\nSwirl=90\r\nGrayscale=True"));
    EXPECT_EQ(document.Settings(), EffectSettings{});
    EXPECT_EQ(document.Design().DesignWidth(), 1);
    EXPECT_EQ(writtenSettings(document.Pattern()), EffectSettings{});
    EXPECT_EQ(document.Proportions(), artwork::ProportionsPattern) << "a commit keeps the proportions";

    // Set after the good commit, which cleared all effects; only so can the refused commit be seen
    // to leave the settings alone.
    document.setEffect(&EffectSettings::Flip, true);
    EXPECT_FALSE(document.CommitDesign("Width=0\r\nHeight=1"));
    EXPECT_TRUE(document.Settings().Flip) << "a refused commit changes nothing";
    EXPECT_EQ(document.Design().DesignWidth(), 1);
}

TEST_F(ArtWorkDocumentTest, TheChosenProportionsSizeTheArtWorkAndOutliveALoad) {
    const artwork::SizeTwips wideScreen{16000, 12000};
    EXPECT_EQ(document.Proportions(), artwork::ProportionsSquare);
    // A size without any row lines is enough to load, and the shape is all this test needs.
    ASSERT_TRUE(document.setPattern("Width=20\r\nHeight=10"));
    struct Case {
        int16_t proportions;
        double width;
        double height;
    };
    // The longer side is 7200 twips and the other follows the shape: the 16000 x 12000 screen
    // gives 7200 * 12 / 16 = 5400, the 20 x 10 design 3600. The pattern case comes last because
    // the checks below expect its choice to be still in force.
    for (const Case& c : {Case{artwork::ProportionsSquare, 7200, 7200}, Case{artwork::ProportionsScreen, 7200, 5400},
                          Case{artwork::ProportionsPattern, 7200, 3600}}) {
        ASSERT_TRUE(document.setProportions(c.proportions));
        const artwork::SizeTwips size = document.ArtWorkSize(wideScreen);
        EXPECT_EQ(size.width, c.width) << c.proportions;
        EXPECT_EQ(size.height, c.height) << c.proportions;
    }
    for (int16_t refused : {-1, 3}) {
        EXPECT_FALSE(document.setProportions(refused));
        EXPECT_EQ(document.Proportions(), artwork::ProportionsPattern);
    }

    // The new design is taller than wide, so now the height is 7200 and the width 7200 * 10 / 20 =
    // 3600.
    ASSERT_TRUE(document.setPattern("Width=10\r\nHeight=20"));
    EXPECT_EQ(document.Proportions(), artwork::ProportionsPattern);
    EXPECT_EQ(document.ArtWorkSize(wideScreen).width, 3600) << "the new design's shape";
}
