/*
 * Draws a frame as two one-pixel outlines on the same rectangle, the solid one first, so that it
 * shows through the gaps of the patterned one above it. The caller's pen and brush are put back
 * afterwards.
 */
#include "mosaic/TileOutline.h"

#include "platform/gui/ColorValue.h"

#include <QPainter>

namespace {

constexpr int32_t SystemColorHighlight = static_cast<int32_t>(0x8000000Du);

void outline(QPainter& painter, const QRect& place, int32_t color, Qt::PenStyle style, bool dotted) {
    QPen pen(platform::gui::toQColor(color), 1);
    if (dotted)
        pen.setDashPattern({1, 1}); // every other pixel
    else
        pen.setStyle(style);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // A one-pixel pen draws a rectangle one pixel wider and higher than its size, so a place 10
    // wide is drawn as 9 to end on its last pixel.
    painter.drawRect(place.adjusted(0, 0, -1, -1));
}

} // namespace

void PaintTileFrame(QPainter& painter, const QRect& place, OutlineStyle topStyle) {
    painter.save();
    outline(painter, place, platform::gui::SystemColorWindow, Qt::SolidLine, false);
    if (topStyle == OutlineStyle::Dotted)
        outline(painter, place, SystemColorHighlight, Qt::SolidLine, true);
    else
        outline(painter, place, SystemColorHighlight, Qt::DashDotLine, false);
    painter.restore();
}
