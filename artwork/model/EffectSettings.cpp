/*
 * Turns effect settings into "key=value" lines and parsed lines back into settings. Two tables tie
 * text keys to members and drive most of the reading, while the writer spells its keys and their
 * order out itself, so a key must agree in both places to survive a round trip. Reading starts
 * from the defaults and lets each value replace its own member only if it converts and fits. Three
 * sliders are read twice, and the order of those two passes matters.
 */
#include "artwork/model/EffectSettings.h"

#include "core/model/LeadingNumber.h"
#include "core/model/Variant.h"
#include "platform/RunTimeError.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>

namespace artwork {

// Each maximum serves both SliderMax, which checks values set on the document, and giveSlider,
// which checks values read from text. A member missing here cannot be passed to either SliderMax
// or numberSetting.
const std::array<NumberSetting, 13> NumberSettings{{
    {"Swirl", &EffectSettings::Swirl, 720},
    {"Border", &EffectSettings::Border, 50},
    {"Rotate", &EffectSettings::Rotate, 360},
    {"Splatter", &EffectSettings::Splatter, 10},
    {"3D", &EffectSettings::ThreeDColorize, 2},
    {"Smudge", &EffectSettings::Smudge, 10},
    {"Solarize", &EffectSettings::Solarize, 100},
    {"ColorizeRed", &EffectSettings::ColorizeRed, 100},
    {"ColorizeGreen", &EffectSettings::ColorizeGreen, 100},
    {"ColorizeBlue", &EffectSettings::ColorizeBlue, 100},
    {"Hue", &EffectSettings::Hue, 100},
    {"Saturation", &EffectSettings::Saturation, 100},
    {"Brightness", &EffectSettings::Brightness, 100},
}};

// Several keys differ from their members: "Morph" sets Balance, "Boost" Equalize, "Smooth" Median
// and "Spread" Normalize. The keys are part of the saved text, so changing one stops existing
// texts from setting that box.
const std::array<BooleanSetting, 11> BooleanSettings{{
    {"Explode", &EffectSettings::Explode},
    {"Implode", &EffectSettings::Implode},
    {"Negative", &EffectSettings::Negative},
    {"Flip vertical", &EffectSettings::Flip},
    {"Flip horizontal", &EffectSettings::Flop},
    {"Morph", &EffectSettings::Balance},
    {"Boost", &EffectSettings::Equalize},
    {"Grayscale", &EffectSettings::Grayscale},
    {"Smooth", &EffectSettings::Median},
    {"Spread", &EffectSettings::Normalize},
    {"Sketch", &EffectSettings::Sketch},
}};

namespace {

const NumberSetting& numberSetting(int16_t EffectSettings::*member) {
    // The search result is dereferenced without a test for the end, so the caller must pass a
    // member that is in the table.
    return *std::find_if(NumberSettings.begin(), NumberSettings.end(),
                         [&](const NumberSetting& setting) { return setting.member == member; });
}

// The slider takes a number as a whole number, halves to even, and refuses
// one outside its range or beyond 16 bits, keeping its value.
void giveSlider(EffectSettings& settings, const NumberSetting& slider, double value) {
    try {
        // Rounding comes before the range check: for Border, with maximum 50, 50.5 becomes 50 and
        // is taken, while 51 is refused.
        const int16_t whole = core::roundToInteger(value);
        if (whole >= 0 && whole <= slider.max)
            settings.*slider.member = whole;
    } catch (const RunTimeError&) {
    }
}

// The value as the run time converts a text to a number or a truth value;
// nothing when it cannot.
std::optional<double> numberOf(const std::string& text) {
    try {
        return core::Variant(text).toDouble();
    } catch (const RunTimeError&) {
        return std::nullopt;
    }
}

std::optional<bool> truthOf(const std::string& text) {
    try {
        return core::Variant(text).toBoolean();
    } catch (const RunTimeError&) {
        return std::nullopt;
    }
}

bool equalsNoCase(const std::string& text, std::string_view word) {
    // Both ranges are given with their ends, so texts of different length never match: "Clockwise"
    // followed by a space is not equal to "Clockwise".
    return std::equal(text.begin(), text.end(), word.begin(), word.end(), [](char a, char b) {
        // The casts matter because tolower is undefined for negative values other than EOF, which
        // a plain char can hold for non-ASCII bytes.
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

} // namespace

int16_t SliderMax(int16_t EffectSettings::*member) { return numberSetting(member).max; }

std::string EffectSettingsLines(const EffectSettings& s) {
    std::string text;
    auto line = [&text](const char* key, const std::string& value) {
        text += key;
        text += '=';
        text += value;
        text += "\r\n";
    };
    auto number = [](int32_t value) { return std::to_string(value); };
    auto truth = [](bool value) { return std::string(value ? "True" : "False"); };
    line("Splatter", number(s.Splatter));
    line("ColorizeColor", number(s.ColorizeColor));
    line("ColorizeRed", number(s.ColorizeRed));
    line("ColorizeGreen", number(s.ColorizeGreen));
    line("ColorizeBlue", number(s.ColorizeBlue));
    line("Morph", truth(s.Balance));
    line("Hue", number(s.Hue));
    line("Saturation", number(s.Saturation));
    line("Brightness", number(s.Brightness));
    line("Boost", truth(s.Equalize));
    line("Grayscale", truth(s.Grayscale));
    line("Smooth", truth(s.Median));
    line("Spread", truth(s.Normalize));
    line("Solarize", number(s.Solarize));
    line("Smudge", number(s.Smudge));
    line("Explode", truth(s.Explode));
    line("Implode", truth(s.Implode));
    line("Negative", truth(s.Negative));
    line("Flip vertical", truth(s.Flip));
    line("Flip horizontal", truth(s.Flop));
    line("Sketch", truth(s.Sketch));
    line("3D", number(s.ThreeDColorize));
    // Written as the opposite of the option's name; ReadEffectSettings swaps it back, so the two
    // must change together.
    line("Swirl direction", s.SwirlOption == SwirlAntiClockwise ? "Clockwise" : "Anti-clockwise");
    line("Swirl", number(s.Swirl));
    line("Border", number(s.Border));
    line("Rotate", number(s.Rotate));
    return text;
}

EffectSettings ReadEffectSettings(const modMain::KeyValueList& values) {
    EffectSettings settings;

    // These three take their absolute value first; a negative value, which
    // the slider refuses below, thus reads as its absolute value.
    for (auto member : {&EffectSettings::Solarize, &EffectSettings::Smudge, &EffectSettings::ThreeDColorize}) {
        // This pass must run before the general slider loop. For "Solarize=-30" it stores 30; the
        // loop below then reads -30, which giveSlider refuses, so 30 stays. A text that numberOf
        // cannot convert is skipped here but may still give a value there through its leading
        // number.
        const NumberSetting& slider = numberSetting(member);
        if (const std::string* text = values.Item(slider.key))
            if (const std::optional<double> number = numberOf(*text))
                giveSlider(settings, slider, std::fabs(*number));
    }

    for (const BooleanSetting& box : BooleanSettings)
        if (const std::string* text = values.Item(box.key))
            if (const std::optional<bool> ticked = truthOf(*text))
                settings.*box.member = *ticked;

    // A missing key keeps the default option 0, whereas a present but unknown text selects option
    // 1.
    if (const std::string* text = values.Item("Swirl direction"))
        settings.SwirlOption = equalsNoCase(*text, "Clockwise") ? SwirlAntiClockwise : SwirlClockwise;

    // Covers all thirteen sliders, including the three handled above; for a value in range the
    // second reading simply replaces the first.
    for (const NumberSetting& slider : NumberSettings)
        if (const std::string* text = values.Item(slider.key))
            if (const std::optional<double> number = core::LeadingNumber(*text))
                giveSlider(settings, slider, *number);

    // The colour has no slider range, so its only limit is the conversion to 32 bits; if that
    // raises a run-time error, the colour stays Silver.
    if (const std::string* text = values.Item("ColorizeColor")) {
        try {
            if (const std::optional<double> number = core::LeadingNumber(*text))
                settings.ColorizeColor = core::roundToLong(*number);
        } catch (const RunTimeError&) {
        }
    }
    return settings;
}

} // namespace artwork
