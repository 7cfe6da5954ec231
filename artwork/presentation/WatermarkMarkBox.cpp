/*
 * Paints a picture in a child widget and lets the user shift it within its parent; a left press
 * stores the grab point that later mouse moves measure from.
 */
#include "artwork/presentation/WatermarkMarkBox.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr Qt::KeyboardModifiers ShiftCtrlAlt = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;

} // namespace

WatermarkMarkBox::WatermarkMarkBox(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(128, 0, 0));
    setPalette(colours);
}

void WatermarkMarkBox::setPicture(const platform::gui::Picture& picture) {
    picture_ = picture;
    // An empty picture skips this, so the box keeps its previous size and shows only its
    // background.
    if (!picture_.isEmpty())
        resize(picture_.widthPixels(), picture_.heightPixels());
    update();
}

void WatermarkMarkBox::paintEvent(QPaintEvent*) {
    if (picture_.isEmpty())
        return;
    QPainter painter(this);
    painter.drawImage(0, 0, picture_.image());
}

void WatermarkMarkBox::mousePressEvent(QMouseEvent* event) {
    grab_.reset();
    if (event->button() == Qt::LeftButton && !(event->modifiers() & ShiftCtrlAlt))
        grab_ = event->position();
}

void WatermarkMarkBox::mouseMoveEvent(QMouseEvent* event) {
    // The grab outlives the button's release, so the buttons are tested too; a second button held
    // also halts the drag.
    if (!grab_ || event->buttons() != Qt::LeftButton || (event->modifiers() & ShiftCtrlAlt))
        return;
    // Positions are relative to the moving mark: at x 40, grabbed at 10, a pointer at 13 gives 43,
    // where it reads 10 again.
    move((pos() + event->position() - *grab_).toPoint());
}

void WatermarkMarkBox::keyPressEvent(QKeyEvent* event) {
    const int step = (event->modifiers() & ShiftCtrlAlt) ? 5 : 1;
    switch (event->key()) {
    case Qt::Key_Up: move(x(), y() - step); break;
    case Qt::Key_Down: move(x(), y() + step); break;
    case Qt::Key_Left: move(x() - step, y()); break;
    case Qt::Key_Right: move(x() + step, y()); break;
    default: QWidget::keyPressEvent(event); return;
    }
}
