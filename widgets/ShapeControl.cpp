/*
 * Draws one filled shape over the widget's whole area, with or without an outline. The setters
 * store their value and ask for a repaint, and paintEvent builds the shape anew from the stored
 * values.
 */
#include "widgets/ShapeControl.h"

#include "platform/gui/ColorValue.h"

#include <QPainter>
#include <algorithm>

ShapeControl::ShapeControl(Kind kind, QWidget* parent) : QWidget(parent), kind_(kind) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ShapeControl::setFillColor(int32_t color) {
    fillColor_ = color;
    update();
}

// Giving a colour also turns the border back on after setNoBorder.
void ShapeControl::setBorderColor(int32_t color) {
    borderColor_ = color;
    hasBorder_ = true;
    update();
}

void ShapeControl::setNoBorder() {
    // The colour is kept, so BorderColor still returns the last one set.
    hasBorder_ = false;
    update();
}

void ShapeControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setBrush(platform::gui::toQColor(fillColor_));
    QRectF box = rect();
    if (hasBorder_) {
        painter.setPen(QPen(platform::gui::toQColor(borderColor_), 1));
        box.adjust(0.5, 0.5, -0.5, -0.5); // the pen's pixels lie inside the control
    } else {
        painter.setPen(Qt::NoPen);
    }
    if (kind_ == Kind::Rectangle) {
        painter.drawRect(box);
        return;
    }
    // Corners of about an eighth of the shorter side, as small shapes show them.
    const double radius = std::min(width(), height()) / 8.0;
    // Set after the plain rectangle has returned, so only the rounded shape is smoothed.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawRoundedRect(box, radius, radius);
}
