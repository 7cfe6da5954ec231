#pragma once

#include "artwork/model/ArtWorkDesign.h"
#include "artwork/model/EffectChain.h"
#include "artwork/model/EffectSettings.h"

#include <cstdint>
#include <string>

namespace artwork {

// What the Art Work page shows: the design, the effect settings that the
// chain and the saved text take, and the chosen proportions of the art
// work. The page's controls write every change into it; nothing is read
// back from the controls.
class ArtWorkDocument {
public:
    // Loads a design or art-work text (see ArtWorkDesign::setPattern); the
    // settings become the ones it holds, the defaults where it has none, and
    // the proportions stay as chosen. False, with nothing changed, when the
    // text is refused.
    bool setPattern(const std::string& text);
    // Loads the design made by committing art work: the settings return to
    // their defaults, whatever effect lines the text holds.
    bool CommitDesign(const std::string& designText);
    // The packed art-work design of the design and these settings; "" while
    // nothing is loaded.
    std::string Pattern() { return design_.Pattern(settings_); }

    const ArtWorkDesign& Design() const { return design_; }
    bool Loaded() const { return design_.Loaded(); }

    const EffectSettings& Settings() const { return settings_; }
    void setEffect(bool EffectSettings::*member, bool ticked) { settings_.*member = ticked; }
    // False, keeping the value, for one outside the slider's range.
    bool setEffect(int16_t EffectSettings::*member, int16_t value);
    // False, keeping the option, for one that is no swirl option.
    bool setSwirlOption(int16_t option);
    void setColorizeColor(int32_t color) { settings_.ColorizeColor = color; }
    // Unticks Flip vertical, Flip horizontal, Implode, Negative and Sketch,
    // chooses the first swirl option and sets 3D colorize, Swirl, Border and
    // Rotate to 0; every other setting keeps its value.
    void ResetEffects();

    int16_t Proportions() const { return proportions_; }
    // False, keeping the choice, for one that is no proportions option.
    bool setProportions(int16_t proportions);
    // The art work's size by the chosen proportions, on a screen of the size
    // given.
    SizeTwips ArtWorkSize(SizeTwips screen) const;

private:
    ArtWorkDesign design_;
    EffectSettings settings_;
    int16_t proportions_ = ProportionsSquare;
};

} // namespace artwork
