#include "app/CornerMasks.h"

#include "platform/gui/ColorValue.h"

#include <array>

namespace {

// Of the top-left mask, row by row from the top: the black pixels from the
// left edge, then the grey ones of the rim; the rest of the row is white.
constexpr std::array<int, CornerMaskSize> BlackPixels{13, 11, 9, 7, 6, 5, 4, 3, 3, 2, 1, 1, 0, 0, 0, 0};
constexpr std::array<int, CornerMaskSize> RimPixels{3, 3, 3, 3, 2, 2, 2, 2, 2, 2, 2, 2, 1, 1, 1, 1};
constexpr QRgb Rim = 0xFF808080;

QImage topLeftMask() {
    QImage mask(CornerMaskSize, CornerMaskSize, QImage::Format_RGB32);
    mask.fill(Qt::white);
    for (int y = 0; y < CornerMaskSize; ++y) {
        const int black = BlackPixels[static_cast<size_t>(y)];
        const int rim = RimPixels[static_cast<size_t>(y)];
        for (int x = 0; x < black; ++x)
            mask.setPixel(x, y, qRgb(0, 0, 0));
        for (int x = black; x < black + rim && x < CornerMaskSize; ++x)
            mask.setPixel(x, y, Rim);
    }
    return mask;
}

} // namespace

QImage CornerMask(int picture) {
    const QImage topLeft = topLeftMask();
    switch (picture) {
    case 1: return topLeft;
    case 2: return topLeft.mirrored(true, false);
    case 3: return topLeft.mirrored(true, true);
    case 4: return topLeft.mirrored(false, true);
    default: return {};
    }
}

void RecolorCorner(QImage& picture, int32_t cornerColor, int32_t backColor) {
    const QRgb corner = platform::gui::toQColor(cornerColor).rgb();
    const QRgb back = platform::gui::toQColor(backColor).rgb();
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, (picture.pixel(x, y) & 0xFFFFFF) == 0 ? corner : back);
}
