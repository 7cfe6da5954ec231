#pragma once

#include <optional>
#include <string_view>

namespace core {

// The leading number of a text as the run time's number reading (Val) takes
// it: blanks, tabs and line feeds are dropped wherever they stand; then an
// optional sign, digits, a decimal point and an exponent (E or D), or "&H"
// hexadecimal and "&O" octal digits (16-bit when up to 4 hex digits fit,
// else 32-bit, both signed); reading stops at the first other character. No
// number gives 0. Nothing for a number beyond the floating-point or 32-bit
// range (an overflow).
std::optional<double> LeadingNumber(std::string_view text);

} // namespace core
