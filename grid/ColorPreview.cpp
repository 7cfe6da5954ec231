/*
 * Paints the shapes of the colorinput model in the colours derived from one value, and answers a
 * button release over a shape with that shape's colour. Painting and hit-testing use the same
 * shape indexes, which also index PreviewColors. The shapes are in twips, so painting converts
 * them to pixels and a release converts its position back.
 */
#include "grid/ColorPreview.h"

#include "grid/model/ColorInput.h"
#include "platform/gui/ColorValue.h"
#include "platform/gui/InputCodes.h"
#include "platform/gui/Screen.h"

#include <QMouseEvent>
#include <QPainter>

using namespace platform::gui;

namespace {

constexpr int BorderWidth = 2;

QRect pixelRect(const colorinput::ShapeRect& shape) {
    return {twipsToPixelsX(shape.left), twipsToPixelsY(shape.top), twipsToPixelsX(shape.width),
            twipsToPixelsY(shape.height)};
}

} // namespace

ColorPreview::ColorPreview(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("picSample"));
    setToolTip(QStringLiteral("Shows the color and the amount of Red, Green and Blue in it.  Right-click adds to "
                              "pallette."));
}

void ColorPreview::setColor(int32_t color) {
    color_ = color;
    update();
}

void ColorPreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const auto colors = colorinput::PreviewColors(color_);
    for (size_t i = 0; i < colorinput::PreviewShapes.size(); ++i) {
        const QRect shape = pixelRect(colorinput::PreviewShapes[i]);
        // The border is what the second fill leaves uncovered: a shape 40 pixels wide keeps 36 for
        // its colour.
        painter.fillRect(shape, i == 0 ? Qt::black : Qt::white);
        painter.fillRect(shape.adjusted(BorderWidth, BorderWidth, -BorderWidth, -BorderWidth), toQColor(colors[i]));
    }
}

void ColorPreview::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (!colorinput::PreviewReleaseAdds(mouseButtonsOf(event->button()), shiftStateOf(event->modifiers())))
        return;
    const QPointF at = event->position();
    const int shape = colorinput::PreviewShapeAt(at.x() * twipsPerPixelX(), at.y() * twipsPerPixelY());
    // A negative index means the release hit no shape.
    if (shape >= 0)
        emit AddShapeColor(colorinput::PreviewColors(color_)[static_cast<size_t>(shape)]);
}
