/*
 * Turns Qt's mouse events on a label into the signals Click and PointerMoved, accepting each so
 * that it stops here.
 */
#include "grid/ActionLabel.h"

#include <QMouseEvent>

ActionLabel::ActionLabel(const QString& text, std::string tag, QWidget* parent)
    : QLabel(text, parent), tag_(std::move(tag)) {
    // Without tracking, Qt reports moves only while a button is held.
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
}

void ActionLabel::setUnderlined(bool underlined) {
    QFont underline = font();
    underline.setUnderline(underlined);
    setFont(underline);
}

void ActionLabel::mouseMoveEvent(QMouseEvent* event) {
    event->accept(); // not on to the frame below, which takes the underlines away
    emit PointerMoved();
}

void ActionLabel::mousePressEvent(QMouseEvent* event) { event->accept(); }

void ActionLabel::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    // A press dragged off the label and released outside gives no Click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Click();
}
