/*
 * Checks numbers and picture sizes against their bounds and throws a Refusal, worded with the
 * caller's name for the argument, when one fails. The value checks hand back the accepted number,
 * so a call can use it directly, and the size checks share one wording of the limits.
 */
#include "imageserver/ArgumentChecks.h"

#include "imageserver/ImagingSetup.h"
#include "imageserver/MethodFrame.h"

#include <cmath>
#include <sstream>

namespace lumexa {

namespace {

[[noreturn]] void refuseRange(std::string_view what, const std::string& value, int64_t low, int64_t high) {
    std::ostringstream text;
    text << what << " " << value << " is outside " << low << " to " << high;
    throw Refusal{text.str()};
}

std::string beyondTheLimits() {
    std::ostringstream text;
    text << " is beyond the limits of " << kMaxWidth << "x" << kMaxHeight << " and " << kMaxPixels << " pixels";
    return text.str();
}

} // namespace

int32_t within(int32_t value, int32_t low, int32_t high, std::string_view what) {
    if (value < low || value > high)
        refuseRange(what, std::to_string(value), low, high);
    return value;
}

int32_t truncatedWithin(double value, int32_t low, int32_t high, std::string_view what) {
    // The fraction goes before the comparison: 100.9 passes a high of 100 as 100, and -0.5 passes
    // a low of 0. A refusal quotes the value before truncation.
    double whole = std::trunc(value);
    if (!(whole >= low && whole <= high)) { // false for NaN too
        std::ostringstream text;
        text << value;
        refuseRange(what, text.str(), low, high);
    }
    return static_cast<int32_t>(whole);
}

bool isPictureSizeWithinLimits(int64_t width, int64_t height) {
    // The signs come first because a negative number cast to unsigned would turn huge, and the
    // product is formed only from sides already within their limits.
    return width > 0 && height > 0 && static_cast<uint64_t>(width) <= kMaxWidth &&
           static_cast<uint64_t>(height) <= kMaxHeight &&
           static_cast<uint64_t>(width) * static_cast<uint64_t>(height) <= kMaxPixels;
}

void requirePictureSize(int64_t width, int64_t height, std::string_view what) {
    if (isPictureSizeWithinLimits(width, height))
        return;
    std::ostringstream text;
    text << what << " " << width << "x" << height;
    if (width <= 0 || height <= 0)
        throw Refusal{text.str() + " is not a picture size"};
    throw Refusal{text.str() + beyondTheLimits()};
}

void refuseSizeBeyondLimits(std::string_view what) { throw Refusal{std::string(what) + beyondTheLimits()}; }

} // namespace lumexa
