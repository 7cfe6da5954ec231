/*
 * Turns the event loop during a print and watches for Escape, which once pressed stays noted for
 * the object's life.
 */
#include "mosaic/portfolio/SheetTurns.h"

#include <QCoreApplication>
#include <QKeyEvent>

bool SheetTurns::TurnAndAskStop() {
    QCoreApplication::processEvents();
    return stop_;
}

bool SheetTurns::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
        stop_ = true;
    return InputShield::eventFilter(watched, event);
}
