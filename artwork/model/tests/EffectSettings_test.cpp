// The effect settings as text: the writer's lines and the reader's rules.
#include "artwork/model/EffectSettings.h"
#include "artwork/model/tests/ArtWorkTestPrinters.h"

#include <gtest/gtest.h>

#include <functional>

using artwork::EffectSettings;

namespace {

EffectSettings read(const std::string& text) { return artwork::ReadEffectSettings(modMain::ParseKeyValues(text)); }

EffectSettings everySettingChanged() {
    EffectSettings s;
    s.Flip = s.Flop = s.Implode = s.Explode = s.Negative = s.Sketch = true;
    s.Equalize = s.Median = s.Normalize = s.Grayscale = s.Balance = true;
    s.Swirl = 705;
    s.SwirlOption = artwork::SwirlClockwise;
    s.Border = 50;
    s.ThreeDColorize = 2;
    s.Smudge = 7;
    s.Solarize = 99;
    s.Rotate = 360;
    s.Splatter = 10;
    s.ColorizeRed = 1;
    s.ColorizeGreen = 2;
    s.ColorizeBlue = 3;
    s.ColorizeColor = 0x123456;
    s.Hue = 0;
    s.Saturation = 50;
    s.Brightness = 75;
    return s;
}

} // namespace

TEST(EffectSettingsText, DefaultsWriteTheTwentySixLinesInTheirOrder) {
    EXPECT_EQ(artwork::EffectSettingsLines(EffectSettings{}),
              "Splatter=0\r\nColorizeColor=12632256\r\nColorizeRed=0\r\nColorizeGreen=0\r\nColorizeBlue=0\r\n"
              "Morph=False\r\nHue=100\r\nSaturation=100\r\nBrightness=100\r\nBoost=False\r\nGrayscale=False\r\n"
              "Smooth=False\r\nSpread=False\r\nSolarize=0\r\nSmudge=0\r\nExplode=False\r\nImplode=False\r\n"
              "Negative=False\r\nFlip vertical=False\r\nFlip horizontal=False\r\nSketch=False\r\n3D=0\r\n"
              "Swirl direction=Clockwise\r\nSwirl=0\r\nBorder=0\r\nRotate=0\r\n");
}

TEST(EffectSettingsText, WrittenSettingsReadBackExactlyWithBothSwirlOptions) {
    EffectSettings changed = everySettingChanged();
    EXPECT_EQ(read(artwork::EffectSettingsLines(changed)), changed);
    changed.SwirlOption = artwork::SwirlAntiClockwise;
    EXPECT_EQ(read(artwork::EffectSettingsLines(changed)), changed);
    EXPECT_EQ(read(artwork::EffectSettingsLines(EffectSettings{})), EffectSettings{});
    EXPECT_EQ(read("Width=2\r\nHeight=2\r\nRow1=red,red"), EffectSettings{}) << "a grid design";
}

TEST(EffectSettingsText, EachValueIsReadOnItsOwnAsTheControlsTakeIt) {
    struct Case {
        const char* text;
        std::function<void(EffectSettings&)> expect;
    };
    const Case cases[] = {
        // The swirl option: "Clockwise" in any case is option 0, anything else option 1.
        {"Swirl direction=CLOCKWISE", [](EffectSettings&) {}},
        {"Swirl direction=cLoCkWiSe", [](EffectSettings&) {}},
        {"Swirl direction=Anti-clockwise", [](EffectSettings& s) { s.SwirlOption = artwork::SwirlClockwise; }},
        {"Swirl direction=", [](EffectSettings& s) { s.SwirlOption = artwork::SwirlClockwise; }},
        // Absolute values for three sliders only, halves to even.
        {"Solarize=-20", [](EffectSettings& s) { s.Solarize = 20; }},
        {"Smudge=-3\r\n3D=-1.5", [](EffectSettings& s) { s.Smudge = 3, s.ThreeDColorize = 2; }},
        {"Swirl=-20", [](EffectSettings&) {}},
        {"Swirl=800", [](EffectSettings&) {}},
        {"Rotate=12.5", [](EffectSettings& s) { s.Rotate = 12; }},
        {"Rotate=13.5", [](EffectSettings& s) { s.Rotate = 14; }},
        // Leading numbers: text after the number is ignored, no number reads 0, hexadecimal counts.
        {"Border=12 pixels\r\nSplatter=&H9", [](EffectSettings& s) { s.Border = 12, s.Splatter = 9; }},
        {"Hue=plenty\r\nSaturation=", [](EffectSettings& s) { s.Hue = 0, s.Saturation = 0; }},
        {"Solarize=12abc", [](EffectSettings& s) { s.Solarize = 12; }},
        // Beyond 16 bits or the range: refused, the default stays.
        {"Brightness=99999\r\nSplatter=1e300\r\nSolarize=-99999", [](EffectSettings&) {}},
        {"ColorizeRed=101\r\nColorizeGreen=-1", [](EffectSettings&) {}},
        // Check boxes: true, false or a number.
        {"Morph=1\r\nBoost=TRUE\r\nSketch=-2.5", [](EffectSettings& s) { s.Balance = s.Equalize = s.Sketch = true; }},
        {"Morph=yes\r\nBoost=0\r\nSmooth=false", [](EffectSettings&) {}},
        {"Flip vertical=true\r\nFlip horizontal=7", [](EffectSettings& s) { s.Flip = s.Flop = true; }},
        // The colour: any 32-bit number, by its leading number.
        {"ColorizeColor=255 red", [](EffectSettings& s) { s.ColorizeColor = 255; }},
        {"ColorizeColor=-16777216", [](EffectSettings& s) { s.ColorizeColor = -16777216; }},
        {"ColorizeColor=1e20", [](EffectSettings&) {}},
        // A key repeated keeps its first value; keys and blanks around them do not matter.
        {"Rotate=90\r\nROTATE=45\r\n  swirl  =  15 ", [](EffectSettings& s) { s.Rotate = 90, s.Swirl = 15; }},
    };
    for (const Case& c : cases) {
        EffectSettings expected;
        c.expect(expected);
        EXPECT_EQ(read(c.text), expected) << c.text;
    }
}
