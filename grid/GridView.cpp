/*
 * Paints the design model's picture with its overlays and hands pointer events on to the model.
 * Each paint reads the image and the overlays afresh and lays them down in a fixed order, image,
 * shape, line, highlight, so a later one covers an earlier one. No handler here asks for a
 * repaint: a change in the model shows only once something updates the widget.
 */
#include "grid/GridView.h"

#include "grid/model/GridDesign.h"
#include "platform/gui/ColorValue.h"
#include "platform/gui/InputCodes.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

using platform::gui::mouseButtonsOf;
using platform::gui::shiftStateOf;
using platform::gui::toQColor;

GridView::GridView(GridDesign& model, QWidget* parent) : QWidget(parent), model_(model) {
    setObjectName(QStringLiteral("PicGrid"));
    setFocusPolicy(Qt::ClickFocus);
    // Without tracking, Qt reports moves only while a button is held, and the model would get no
    // hover positions.
    setMouseTracking(true);
}

void GridView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // Target and source are the same rectangle, so the image is drawn unscaled and only where a
    // repaint is due.
    painter.drawImage(event->rect(), model_.View().image(), event->rect());

    const GridOverlays& overlays = model_.Overlays();
    if (const GridOverlays::Shape& shape = overlays.shape; shape.visible) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(toQColor(shape.color));
        if (shape.oval) {
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.drawEllipse(shape.area);
            // Switched off again so that the highlight's outline stays sharp.
            painter.setRenderHint(QPainter::Antialiasing, false);
        } else {
            painter.drawRect(shape.area);
        }
    }
    if (const GridOverlays::Line& line = overlays.line; line.visible) {
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(QPen(toQColor(line.color), line.width, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(line.x1, line.y1), QPointF(line.x2, line.y2));
        painter.setRenderHint(QPainter::Antialiasing, false);
    }
    if (const GridOverlays::Highlight& highlight = overlays.highlight; highlight.visible) {
        // A one-pixel outline inside the cell's square.
        painter.setPen(QPen(toQColor(highlight.borderColor), 0));
        painter.setBrush(Qt::NoBrush);
        // A one-pixel pen makes drawRect cover one pixel more each way: a 10 by 10 cell is passed
        // as 9 by 9 to fill exactly 10 by 10.
        painter.drawRect(highlight.area.adjusted(0, 0, -1, -1));
    }
}

void GridView::mousePressEvent(QMouseEvent* event) {
    model_.MouseDown(mouseButtonsOf(event->button()), shiftStateOf(event->modifiers()), event->position().x(),
                     event->position().y());
}

void GridView::mouseMoveEvent(QMouseEvent* event) {
    // A move is caused by no button, so the set of held buttons is passed; press and release pass
    // the one that changed.
    model_.MouseMove(mouseButtonsOf(event->buttons()), shiftStateOf(event->modifiers()), event->position().x(),
                     event->position().y());
}

void GridView::mouseReleaseEvent(QMouseEvent* event) {
    model_.MouseUp(mouseButtonsOf(event->button()), shiftStateOf(event->modifiers()), event->position().x(),
                   event->position().y());
}

void GridView::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    model_.ViewLostFocus();
}
