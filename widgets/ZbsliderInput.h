#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The slider's typed-value rules, apart from the widget.
namespace zbslider {

struct TypedValue {
    int16_t value;
    bool beep; // the value was clamped to Min or Max
};

// The value that a typed text commits: its leading number to the nearest
// whole number (halves to even); beyond the 16-bit range it gives Min below
// and Max above, without a beep; inside it, below Min gives Min and above
// Max gives Max, each with a beep. Nothing when the text overflows.
std::optional<TypedValue> CommittedValue(std::string_view text, int16_t min, int16_t max);

} // namespace zbslider
