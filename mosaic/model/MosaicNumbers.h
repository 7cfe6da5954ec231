#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The numbers a mosaic keeps as text in its values, and its counters.
namespace mosaic {

// The number written with at least that many digits, leading zeros first
// ("000001", "50000001"); a negative number keeps its sign in front.
std::string Digits(int32_t number, int width);
inline std::string SixDigits(int32_t number) { return Digits(number, 6); }
inline std::string EightDigits(int32_t number) { return Digits(number, 8); }

// The whole number a value text spells (rounded half to even), or nothing
// when the text is no number or the number does not fit 32 bits.
std::optional<int32_t> WholeNumber(const std::string& text);

// The side in pixels of the square a tile of that Size (percent of 128
// pixels) is fitted into. A Size outside 10 to 800 counts as the nearer
// bound and one that is no number as 100, so no value can ask the server
// for a huge tile: 13 to 1024.
int32_t TileSide(const std::string& size);

// The turn that shows the same picture: whole quarter turns counted within
// 0 to 270 (the server turns -90 and 270 alike); other angles as they are.
int32_t SameTurn(int32_t degrees);

// The counter (or angle) moved by step; Overflow (6) instead of passing the
// 32-bit range.
int32_t Advanced(int32_t counter, int32_t step);

} // namespace mosaic
