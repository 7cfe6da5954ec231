/*
 * Implements the bars' picture and background helpers: a strip hidden from construction on, and an
 * image whose setter stores a picture and schedules the repaint that scales it to the widget.
 */
#include "widgets/BarParts.h"

#include "platform/gui/ColorValue.h"

#include <QPainter>
#include <algorithm>

using platform::gui::toQColor;

GradientStrip::GradientStrip(QWidget* parent) : QWidget(parent) { hide(); }

StretchedImage::StretchedImage(QWidget* parent) : QWidget(parent) {}

void StretchedImage::setPicture(const platform::gui::Picture& picture) {
    picture_ = picture;
    update();
}

void StretchedImage::paintEvent(QPaintEvent*) {
    if (picture_.isEmpty())
        return;
    QPainter painter(this);
    painter.drawImage(rect(), picture_.image());
}

void setWidgetBackColor(QWidget& widget, int32_t color) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, toQColor(color));
    widget.setPalette(palette);
    // Without this a child widget doesn't paint its palette's Window colour.
    widget.setAutoFillBackground(true);
}
