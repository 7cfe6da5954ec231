#pragma once

#include "core/model/PatternText.h"

#include <array>
#include <cstdint>
#include <string>

// The effect settings of the Art Work page, apart from its controls: their
// values and defaults, the text lines in which an art work keeps them, and
// the reading of those lines back, value by value, as the controls would
// take them.
namespace artwork {

// The options of the swirl direction. Their text is the opposite of their
// caption: option 0, captioned "Anti-clockwise", is written "Clockwise".
inline constexpr int16_t SwirlAntiClockwise = 0;
inline constexpr int16_t SwirlClockwise = 1;

// The colour named "Silver", the colouring colour of a new page.
inline constexpr int32_t Silver = 0xC0C0C0;

// One member per effect control, named after the control (chkFlip is Flip,
// sld3dcolorize ThreeDColorize, optSwirl SwirlOption), each at the
// control's default.
struct EffectSettings {
    bool Flip = false;
    bool Flop = false;
    int16_t Swirl = 0;
    int16_t SwirlOption = SwirlAntiClockwise;
    bool Implode = false;
    bool Explode = false;
    bool Negative = false;
    int16_t Border = 0;
    int16_t ThreeDColorize = 0;
    bool Sketch = false;
    int16_t Smudge = 0;
    int16_t Solarize = 0;
    int16_t Rotate = 0;
    bool Equalize = false;
    bool Median = false;
    bool Normalize = false;
    int16_t Splatter = 0;
    bool Grayscale = false;
    int16_t ColorizeRed = 0;
    int16_t ColorizeGreen = 0;
    int16_t ColorizeBlue = 0;
    int32_t ColorizeColor = Silver;
    bool Balance = false;
    int16_t Hue = 100;
    int16_t Saturation = 100;
    int16_t Brightness = 100;

    bool operator==(const EffectSettings&) const = default;
};

// A slider setting: its key in the text and its range; every slider starts
// at 0.
struct NumberSetting {
    const char* key;
    int16_t EffectSettings::*member;
    int16_t max;
};

// A check-box setting: its key in the text.
struct BooleanSetting {
    const char* key;
    bool EffectSettings::*member;
};

// The thirteen sliders, in the order in which a reader takes their values.
extern const std::array<NumberSetting, 13> NumberSettings;
// The eleven check boxes.
extern const std::array<BooleanSetting, 11> BooleanSettings;

// The slider's range maximum of a member of NumberSettings.
int16_t SliderMax(int16_t EffectSettings::*member);

// The 26 lines "key=value", each ending in CR LF, in their fixed order:
// numbers in decimal, check boxes "True" or "False", the colour as its
// colour number, the swirl option as the opposite of its caption.
std::string EffectSettingsLines(const EffectSettings& settings);

// The settings of parsed art-work text (keys lower-cased), every value on
// its own: a missing or refused value leaves the default. "Solarize",
// "Smudge" and "3D" take the absolute value of a number; check boxes take
// "true", "false" or a number (non-zero ticks); the swirl option is 0 for
// "clockwise" and 1 for any other text; sliders take the leading number of
// their text, to the nearest whole number (halves to even), and refuse one
// outside their range; the colour takes the leading number as a 32-bit
// colour number.
EffectSettings ReadEffectSettings(const modMain::KeyValueList& values);

} // namespace artwork
