/*
 * Turns the size rule into ImageMagick geometry text, works out the resulting size from it and has
 * that checked, then runs the chosen resampler with the same text.
 */
#include "imageserver/Resampling.h"

#include "imageserver/ArgumentChecks.h"
#include "imageserver/MethodFrame.h"

#include <cstdio>

namespace lumexa {

void resample(Magick::Image& image, int32_t resampler, SizeRule rule, int32_t width, int32_t height) {
    if (resampler < 0 || resampler > 2)
        return;
    if (width <= 0 || height <= 0)
        throw Refusal{"Size " + std::to_string(width) + "x" + std::to_string(height) + " is not a picture size"};
    char text[40];
    // The "!" makes ImageMagick ignore the aspect ratio; without it, a 400x200 picture fitted into
    // 100x100 becomes 100x50.
    std::snprintf(text, sizeof text, rule == SizeRule::Exact ? "!%dx!%d" : "%dx%d", width, height);
    // The size ImageMagick will make, by its own arithmetic, checked before
    // it allocates anything.
    ssize_t x = 0, y = 0;
    // Parsing reads the current size from these two and overwrites them with the new one.
    size_t columns = image.columns(), rows = image.rows();
    MagickCore::ParseMetaGeometry(text, &x, &y, &columns, &rows);
    requirePictureSize(static_cast<int64_t>(columns), static_cast<int64_t>(rows), "Resized picture");
    const Magick::Geometry geometry(text);
    switch (resampler) {
    case 0: image.scale(geometry); break;
    case 1: image.transform(geometry); break;
    case 2: image.sample(geometry); break;
    }
}

} // namespace lumexa
