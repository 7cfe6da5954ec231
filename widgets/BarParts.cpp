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

RoundedShape::RoundedShape(bool bordered, QWidget* parent) : QWidget(parent), bordered_(bordered) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void RoundedShape::setFillColor(int32_t color) {
    fillColor_ = color;
    update();
}

void RoundedShape::setBorderColor(int32_t color) {
    borderColor_ = color;
    update();
}

void RoundedShape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(bordered_ ? QPen(toQColor(borderColor_), 0) : QPen(Qt::NoPen));
    painter.setBrush(toQColor(fillColor_));
    // Corners rounded by an eighth of the shorter side; without a border the
    // fill takes the border's pixels too.
    const QRect area = bordered_ ? rect().adjusted(0, 0, -1, -1) : rect();
    const qreal radius = std::min(width(), height()) / 8.0;
    painter.drawRoundedRect(area, radius, radius);
}

void setWidgetBackColor(QWidget& widget, int32_t color) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, toQColor(color));
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
}
