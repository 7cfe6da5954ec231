/*
 * Turns typed text into the number the slider takes, rounding first and clamping afterwards.
 */
#include "widgets/ZbsliderInput.h"

#include "core/model/LeadingNumber.h"

#include <cmath>

namespace zbslider {

std::optional<TypedValue> CommittedValue(std::string_view text, int16_t min, int16_t max) {
    const auto number = core::LeadingNumber(text);
    if (!number)
        return std::nullopt;
    // In the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    const double whole = std::nearbyint(*number);
    // Both limits are tested before the cast, which is undefined for a double outside int16_t.
    if (whole < -32768)
        return TypedValue{min, false};
    if (whole > 32767)
        return TypedValue{max, false};
    const auto value = static_cast<int16_t>(whole);
    if (value < min)
        return TypedValue{min, true};
    if (value > max)
        return TypedValue{max, true};
    return TypedValue{value, false};
}

} // namespace zbslider
