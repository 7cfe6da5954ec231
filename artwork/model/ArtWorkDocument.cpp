/*
 * Guards the document's state by testing each new value before storing it, so a refusal returns
 * false with the settings and proportions untouched. Loading hands the text to the design first
 * and replaces the settings only once the design has accepted it. The art work's size is worked
 * out on each call from the current proportions and design, so loading another design can change
 * it while the proportions stay the same.
 */
#include "artwork/model/ArtWorkDocument.h"

#include <optional>

namespace artwork {

bool ArtWorkDocument::setPattern(const std::string& text) {
    const std::optional<EffectSettings> settings = design_.setPattern(text);
    if (!settings)
        return false;
    settings_ = *settings;
    return true;
}

bool ArtWorkDocument::CommitDesign(const std::string& designText) {
    if (!design_.setPattern(designText))
        return false;
    settings_ = EffectSettings{};
    return true;
}

bool ArtWorkDocument::setEffect(int16_t EffectSettings::*member, int16_t value) {
    // The member must be one listed in NumberSettings, because SliderMax looks its range up there;
    // SwirlOption is not listed and has its own setter.
    if (value < 0 || value > SliderMax(member))
        return false;
    settings_.*member = value;
    return true;
}

bool ArtWorkDocument::setSwirlOption(int16_t option) {
    if (option != SwirlAntiClockwise && option != SwirlClockwise)
        return false;
    settings_.SwirlOption = option;
    return true;
}

void ArtWorkDocument::ResetEffects() {
    // The defaults come from a fresh EffectSettings, so they follow its initializers. Two loops
    // are needed because pointers to bool and to int16_t members cannot share one list.
    const EffectSettings defaults;
    for (auto member : {&EffectSettings::Flip, &EffectSettings::Flop, &EffectSettings::Implode,
                        &EffectSettings::Negative, &EffectSettings::Sketch})
        settings_.*member = defaults.*member;
    for (auto member : {&EffectSettings::SwirlOption, &EffectSettings::ThreeDColorize, &EffectSettings::Swirl,
                        &EffectSettings::Border, &EffectSettings::Rotate})
        settings_.*member = defaults.*member;
}

bool ArtWorkDocument::setProportions(int16_t proportions) {
    if (proportions < ProportionsSquare || proportions > ProportionsPattern)
        return false;
    proportions_ = proportions;
    return true;
}

SizeTwips ArtWorkDocument::ArtWorkSize(SizeTwips screen) const {
    return artwork::ArtWorkSize(proportions_, screen, design_.DesignWidth(), design_.DesignHeight());
}

} // namespace artwork
