/*
 * Reads and sets a widget's place and size in twips, holding no state of its own; the pixel
 * factors come from Screen.h.
 */
#include "platform/widgets/TwipsGeometry.h"

#include "platform/gui/Screen.h"

#include <QWidget>

namespace platform::gui {

TwipsRect geometryTwips(const QWidget& widget) {
    const QRect g = widget.geometry();
    return {static_cast<double>(pixelsToTwipsX(g.x())), static_cast<double>(pixelsToTwipsY(g.y())),
            static_cast<double>(pixelsToTwipsX(g.width())), static_cast<double>(pixelsToTwipsY(g.height()))};
}

void setGeometryTwips(QWidget& widget, const TwipsRect& rect) {
    widget.setGeometry(twipsToPixelsX(rect.left), twipsToPixelsY(rect.top), twipsToPixelsX(rect.width),
                       twipsToPixelsY(rect.height));
}

// For a top-level window move() places the frame, while geometryTwips reads the area inside it, so
// with a frame shown left and top may not read back as set.
void moveTwips(QWidget& widget, double left, double top) { widget.move(twipsToPixelsX(left), twipsToPixelsY(top)); }

void resizeTwips(QWidget& widget, double width, double height) {
    widget.resize(twipsToPixelsX(width), twipsToPixelsY(height));
}

} // namespace platform::gui
