#pragma once

#include <Magick++.h>
#include <cstdint>

// The three resamplers of the resize modes, shared by the resize,
// thumbnail and effect methods.
namespace lumexa {

enum class SizeRule {
    Exact, // the result is width x height
    Fit,   // the largest size with the picture's aspect ratio inside width x height
};

// Resizes with `resampler` 0 (scale: averaging when shrinking, repeating
// when enlarging), 1 (smooth: filtered) or 2 (sample: nearest pixel); any
// other value leaves the picture as it is and its sizes unchecked. A size
// of 0 or below, or a result beyond the resource limits, is refused.
void resample(Magick::Image& image, int32_t resampler, SizeRule rule, int32_t width, int32_t height);

} // namespace lumexa
