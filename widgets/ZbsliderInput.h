#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The slider's typed-value rules, apart from the widget.
namespace zbslider {

// The leading number of a text as the run time's number reading (Val) takes
// it: blanks, tabs and line feeds are dropped wherever they stand; then an
// optional sign, digits, a decimal point and an exponent (E or D), or "&H"
// hexadecimal and "&O" octal digits (16-bit when up to 4 hex digits fit,
// else 32-bit, both signed); reading stops at the first other character. No
// number gives 0. Nothing for a number beyond the floating-point or 32-bit
// range (an overflow).
std::optional<double> LeadingNumber(std::string_view text);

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
