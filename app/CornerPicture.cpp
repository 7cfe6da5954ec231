/*
 * Draws a stored image in a small widget of fixed size.
 */
#include "app/CornerPicture.h"

#include "app/CornerMasks.h"

#include <QPainter>

CornerPicture::CornerPicture(QWidget* parent) : QWidget(parent) {
    setFixedSize(CornerMaskSize, CornerMaskSize);
    // Qt then skips erasing the background, so the picture must cover the widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CornerPicture::setPicture(const QImage& picture) {
    picture_ = picture;
    update();
}

void CornerPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, picture_);
}
