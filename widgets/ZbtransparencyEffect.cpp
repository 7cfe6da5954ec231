/*
 * Computes a form's transparency as plain values, without touching a window. EffectFor chooses
 * between colour key and constant opacity, using KeyColour for the key, and KeyedRegion later
 * scans a picture for the pixels to keep.
 */
#include "widgets/ZbtransparencyEffect.h"

#include <algorithm>
#include <vector>

namespace transparency {

Effect EffectFor(const Properties& properties, const WindowState& captured) {
    Effect effect;
    // A form that let input through before capture keeps doing so with clickThru off.
    effect.transparentForInput = captured.transparentForInput || properties.clickThru;
    if (properties.useTransparencyColor) {
        effect.colourKey = true;
        effect.key = KeyColour(properties.transparencyColor);
    } else {
        // Scales 0 to 255 onto 0.0 to 1.0, so 51 gives 0.2.
        effect.opacity = properties.opacity / 255.0;
    }
    return effect;
}

QRgb KeyColour(int32_t colour) {
    const auto value = static_cast<uint32_t>(colour);
    // Red is the lowest byte here: 255 gives pure red and 65280 pure green.
    return qRgb(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

QRegion KeyedRegion(const QImage& picture, QRgb key) {
    if (picture.isNull())
        return {};
    const QImage opaque = picture.convertToFormat(QImage::Format_RGB32);
    // RGB32 pixels read back with alpha 0xFF, so the key needs it to compare equal.
    const QRgb keyPixel = key | 0xFF000000u;
    // Runs of other colours, row by row, already in the order a region keeps
    // its rectangles; a row like the one above only makes that band taller.
    std::vector<QRect> runs;
    size_t bandStart = 0;
    std::vector<QRect> row;
    for (int y = 0; y < opaque.height(); ++y) {
        const auto* pixels = reinterpret_cast<const QRgb*>(opaque.constScanLine(y));
        row.clear();
        for (int x = 0; x < opaque.width();) {
            if (pixels[x] == keyPixel) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < opaque.width() && pixels[x] != keyPixel)
                ++x;
            row.emplace_back(start, y, x - start, 1);
        }
        const bool sameAsBand =
            row.size() == runs.size() - bandStart && !row.empty() &&
            std::equal(row.begin(), row.end(), runs.begin() + bandStart,
                       [](const QRect& a, const QRect& b) { return a.left() == b.left() && a.width() == b.width(); });
        if (sameAsBand) {
            for (size_t i = bandStart; i < runs.size(); ++i)
                runs[i].setBottom(y);
        } else {
            // A row wholly of the key colour leaves an empty band, so equal rows above and below
            // it are not joined across the gap.
            bandStart = runs.size();
            runs.insert(runs.end(), row.begin(), row.end());
        }
    }
    QRegion region;
    region.setRects(runs.data(), static_cast<int>(runs.size()));
    return region;
}

} // namespace transparency
