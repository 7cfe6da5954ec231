#pragma once

#include <cstdint>
#include <string_view>

// Bounds on the numbers callers hand to the resizing, marking and effect
// methods. ImageMagick takes radii and distances as unsigned numbers (so -1
// becomes 4294967295), runs for minutes on large ones and silently ignores
// sizes of 0: each method refuses such values itself, with a Refusal that
// names the argument.
namespace lumexa {

// Radii and distances of the filters and edges.
inline constexpr int32_t kMaxRadius = 100;
// Median and oil painting visit every pixel of a square window per pixel.
inline constexpr int32_t kMaxSlowRadius = 20;
inline constexpr int32_t kMaxPercent = 100;
// Borders and frames around a picture, per side.
inline constexpr int32_t kMaxMargin = 1000;

// `value` itself when low <= value <= high.
int32_t within(int32_t value, int32_t low, int32_t high, std::string_view what);

// A floating-point value truncated toward zero, when the result lies in
// low..high (never for NaN or infinities).
int32_t truncatedWithin(double value, int32_t low, int32_t high, std::string_view what);

// Whether a picture of that size is one the server takes.
bool isPictureSizeWithinLimits(int64_t width, int64_t height);

// Refuses a picture size that is not positive in both directions or that is
// beyond the resource limits (width, height, pixels in all). Sizes are whole
// numbers of any width, so sums of margins cannot wrap.
void requirePictureSize(int64_t width, int64_t height, std::string_view what);
// The same for a picture whose size ImageMagick refused to measure, as one
// beyond the width or height limit.
[[noreturn]] void refuseSizeBeyondLimits(std::string_view what);

} // namespace lumexa
