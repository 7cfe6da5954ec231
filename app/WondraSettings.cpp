/*
 * Turns settings text into values: a RunTimeError from a Variant conversion becomes nullopt, and
 * text that parseNumber refuses becomes the default index.
 */
#include "app/WondraSettings.h"

#include "core/model/Variant.h"
#include "platform/RunTimeError.h"

#include <cmath>

namespace {

constexpr int16_t DefaultGridSize = 3;

} // namespace

std::optional<int32_t> ColorSchemeSetting(const std::string& text) {
    try {
        return core::Variant(text).toLong();
    } catch (const RunTimeError&) {
        return std::nullopt;
    }
}

std::optional<bool> ShowGridSetting(const std::string& text) {
    try {
        return core::Variant(text).toBoolean();
    } catch (const RunTimeError&) {
        return std::nullopt;
    }
}

int16_t GridSizeSetting(const std::string& text) {
    double value = 0;
    if (!core::parseNumber(text, value))
        return DefaultGridSize;
    // 2.5 gives 2, while 3.5 gives 4 and so the default; the range is tested before the cast
    // because a large double may not fit int16_t.
    const double index = std::nearbyint(value);
    return index >= 0 && index <= 3 ? static_cast<int16_t>(index) : DefaultGridSize;
}

int32_t GridSizePixels(int16_t index) { return int32_t{1} << (index + 3); }
