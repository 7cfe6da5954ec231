#include "mosaic/MosaicCanvas.h"

#include "platform/gui/DrawSurface.h"
#include "platform/gui/InputCodes.h"
#include "platform/gui/Screen.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

MosaicCanvas::MosaicCanvas(const platform::gui::DrawSurface& surface, QWidget* parent)
    : QWidget(parent), surface_(surface) {
    setObjectName("picMain");
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void MosaicCanvas::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.drawImage(event->rect(), surface_.image(), event->rect());
}

void MosaicCanvas::mousePressEvent(QMouseEvent* event) { event->accept(); }

void MosaicCanvas::mouseReleaseEvent(QMouseEvent* event) {
    int16_t button = platform::gui::mouseButtonsOf(Qt::MouseButtons(event->button()));
    int16_t shift = platform::gui::shiftStateOf(event->modifiers());
    auto x = static_cast<float>(event->position().x() * platform::gui::twipsPerPixelX());
    auto y = static_cast<float>(event->position().y() * platform::gui::twipsPerPixelY());
    emit MouseUp(button, shift, x, y);
}
