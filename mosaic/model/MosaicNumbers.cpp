/*
 * Reads numbers out of value texts, writes them back with leading zeros, and moves counters within
 * 32 bits. Unreadable text gives nothing from WholeNumber but the default size from TileSide, so a
 * side is always found. The functions share no state.
 */
#include "mosaic/model/MosaicNumbers.h"

#include "core/model/Variant.h"
#include "platform/RunTimeError.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace mosaic {

namespace {

constexpr double BaseSide = 128;
constexpr double SmallestSize = 10;
constexpr double LargestSize = 800;
constexpr double DefaultSize = 100;

} // namespace

std::string Digits(int32_t number, int width) {
    // Widened first, because the lowest 32-bit number has no positive counterpart in 32 bits.
    const int64_t magnitude = std::llabs(int64_t(number));
    std::string digits = std::to_string(magnitude);
    if (digits.size() < static_cast<size_t>(width))
        digits.insert(0, static_cast<size_t>(width) - digits.size(), '0');
    return number < 0 ? "-" + digits : digits;
}

std::optional<int32_t> WholeNumber(const std::string& text) {
    double value = 0;
    if (!core::parseNumber(text, value) || !std::isfinite(value))
        return std::nullopt;
    try {
        return core::roundToLong(value);
    } catch (const RunTimeError&) {
        return std::nullopt;
    }
}

int32_t TileSide(const std::string& size) {
    double percent = DefaultSize;
    if (double value = 0; core::parseNumber(size, value) && !std::isnan(value))
        percent = std::clamp(value, SmallestSize, LargestSize);
    return static_cast<int32_t>(std::nearbyint(percent * 0.01 * BaseSide));
}

int32_t SameTurn(int32_t degrees) {
    if (degrees % 90 != 0)
        return degrees;
    // The remainder keeps its sign, so -90 stays -90; adding 360 makes 270, and the last remainder
    // brings 360 back to 0.
    return (degrees % 360 + 360) % 360;
}

int32_t Advanced(int32_t counter, int32_t step) {
    const int64_t next = int64_t(counter) + step;
    if (next < std::numeric_limits<int32_t>::min() || next > std::numeric_limits<int32_t>::max())
        throw RunTimeError(ErrorNumber::Overflow);
    return static_cast<int32_t>(next);
}

} // namespace mosaic
