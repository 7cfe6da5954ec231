#pragma once

#include "platform/widgets/TwipsGeometry.h"

#include <cstdint>
#include <optional>

class QWidget;
class Zbslider;

// A form's slider made, set up and placed in one call, beside the makers of
// the other form controls (platform/widgets/FormControls.h).
struct SliderSettings {
    const char* name = nullptr;
    const char* caption = "";
    const char* toolTip = nullptr;
    int16_t min = 0;
    int16_t max = 32767;
    // Unset: the value the range leaves.
    std::optional<int16_t> value = std::nullopt;
    int16_t smallChange = 1;
    int16_t largeChange = 1;
};

// The height of a form's slider with its caption and value: 720 twips.
inline constexpr double SliderHeight = 720;

Zbslider* makeSlider(QWidget* parent, const SliderSettings& settings, const platform::gui::TwipsRect& place);
