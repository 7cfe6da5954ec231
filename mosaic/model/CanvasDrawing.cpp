/*
 * Keeps a size and a grid step in place of pixels and paints any requested part from them.
 * Painting clips to the canvas and then to the area fixed when the grid was drawn, so a canvas
 * enlarged later has no dots in its new part until the grid is drawn again. Changes to either are
 * told to the listener.
 */
#include "mosaic/model/CanvasDrawing.h"

#include "platform/gui/ColorValue.h"
#include "platform/gui/Screen.h"

#include <QPainter>
#include <QPolygon>
#include <algorithm>

double CanvasDrawing::widthTwips() const { return double(platform::gui::pixelsToTwipsX(size_.width())); }

double CanvasDrawing::heightTwips() const { return double(platform::gui::pixelsToTwipsY(size_.height())); }

void CanvasDrawing::resizePixels(int width, int height) {
    size_ = QSize(std::max(width, 0), std::max(height, 0));
    changed();
}

void CanvasDrawing::cls() {
    step_ = 0;
    changed();
}

void CanvasDrawing::drawGrid(int step) {
    // At least 1, since 0 stands for no grid and paint divides by the step.
    step_ = std::max(step, 1);
    gridArea_ = QRect(QPoint(0, 0), size_);
    changed();
}

void CanvasDrawing::changed() const {
    if (listener_)
        listener_();
}

void CanvasDrawing::paint(QPainter& painter, const QRect& area) const {
    const QRect shown = area.intersected(QRect(QPoint(0, 0), size_));
    if (shown.isEmpty())
        return;
    painter.fillRect(shown, platform::gui::toQColor(platform::gui::SystemColorWindow));
    const QRect dotted = shown.intersected(gridArea_);
    if (step_ == 0 || dotted.isEmpty())
        return;
    // The first grid point at or after the area's corner, each way.
    const auto first = [this](int from) { return (from + step_ - 1) / step_ * step_; };
    QPolygon dots;
    // With a step of 50 and a left edge of 130, first gives (130 + 49) / 50 * 50 = 150, so partial
    // repaints put the dots in the same places.
    for (int y = first(dotted.top()); y <= dotted.bottom(); y += step_)
        for (int x = first(dotted.left()); x <= dotted.right(); x += step_)
            dots << QPoint(x, y);
    painter.save();
    painter.setPen(QPen(Qt::black, 0));
    painter.drawPoints(dots);
    painter.restore();
}

QImage CanvasDrawing::image() const {
    QImage drawing(size_, QImage::Format_RGB32);
    // An empty canvas gives a null image, which cannot be painted on.
    if (drawing.isNull())
        return drawing;
    QPainter painter(&drawing);
    paint(painter, drawing.rect());
    return drawing;
}
