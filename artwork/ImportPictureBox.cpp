/*
 * Turns mouse and key events into moves of the widget inside its parent. A press stores the
 * grabbed point, later moves shift the box until that point is under the pointer again, and a
 * release snaps the position and clears the grab. The stored grab is what ties the three mouse
 * handlers together.
 */
#include "artwork/ImportPictureBox.h"

#include "artwork/model/ImportPlacement.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr Qt::KeyboardModifiers ShiftCtrlAlt = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;

bool leftAlone(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    return buttons == Qt::LeftButton && !(modifiers & ShiftCtrlAlt);
}

} // namespace

ImportPictureBox::ImportPictureBox(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("picPicture"));
    setFocusPolicy(Qt::StrongFocus);
}

void ImportPictureBox::setPicture(const platform::gui::Picture& picture) {
    picture_ = picture;
    update();
}

void ImportPictureBox::paintEvent(QPaintEvent*) {
    if (picture_.isEmpty())
        return;
    QPainter painter(this);
    painter.drawImage(rect(), picture_.image());
}

void ImportPictureBox::mousePressEvent(QMouseEvent* event) {
    // Cleared before the test, so pressing a second button in mid-drag ends the drag.
    grab_.reset();
    if (!leftAlone(event->button(), event->modifiers()))
        return;
    grab_ = event->position().toPoint();
    setCursor(Qt::SizeAllCursor);
}

void ImportPictureBox::mouseMoveEvent(QMouseEvent* event) {
    if (!grab_ || !leftAlone(event->buttons(), event->modifiers()))
        return;
    // Event positions are relative to the box: with the box at x 100, grabbed at 10 and the
    // pointer now at 13, it moves to 103.
    move(pos() + event->position().toPoint() - *grab_);
}

void ImportPictureBox::mouseReleaseEvent(QMouseEvent* event) {
    if (leftAlone(event->button(), event->modifiers()))
        move(artwork::SnapToCell(x(), cell_), artwork::SnapToCell(y(), cell_));
    grab_.reset();
    unsetCursor();
    emit DragEnded();
}

void ImportPictureBox::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Up: move(x(), y() - cell_); break;
    case Qt::Key_Down: move(x(), y() + cell_); break;
    case Qt::Key_Left: move(x() - cell_, y()); break;
    case Qt::Key_Right: move(x() + cell_, y()); break;
    default: QWidget::keyPressEvent(event); return;
    }
}
