/*
 * Turns an image grey pixel by pixel in a 32-bit copy; the Picture overload wraps that result, so
 * it carries no original file bytes.
 */
#include "platform/gui/GreyCopy.h"

#include <cmath>

namespace platform::gui {

namespace {

int greyLevel(QRgb pixel) {
    // The weights add up to 1, so white stays 255 and no level leaves 0 to 255.
    const double level = 0.298839 * qRed(pixel) + 0.586811 * qGreen(pixel) + 0.114350 * qBlue(pixel);
    return static_cast<int>(std::nearbyint(level));
}

} // namespace

QImage GreyCopy(const QImage& image) {
    if (image.isNull())
        return {};
    // The loop reads rows as QRgb, which needs 32-bit pixels; ARGB32 keeps colours unmultiplied by
    // alpha.
    QImage grey = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < grey.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(grey.scanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            const int level = greyLevel(line[x]);
            line[x] = qRgba(level, level, level, qAlpha(line[x]));
        }
    }
    return grey;
}

Picture GreyCopy(const Picture& picture) {
    if (picture.isEmpty())
        return {};
    return Picture(GreyCopy(picture.image()));
}

} // namespace platform::gui
