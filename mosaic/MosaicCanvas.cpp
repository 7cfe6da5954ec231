#include "mosaic/MosaicCanvas.h"

#include "platform/gui/DrawSurface.h"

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
