#pragma once

#include "testsupport/StoppableImageServer.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace testsupport {

// Presses Escape as a user does, through the application's event delivery,
// as soon as a call of the server begins to wait for its job's stop flag:
// on the widget with the focus, else on `target` (the window the user looks
// at).
class EscapeWhenWaiting {
public:
    EscapeWhenWaiting(const StoppableImageServer& server, QWidget* target) {
        QObject::connect(&timer_, &QTimer::timeout, [this, &server, target, before = server.waiting()] {
            if (server.waiting() == before)
                return;
            timer_.stop();
            QWidget* focus = QApplication::focusWidget();
            QTest::keyClick(focus ? focus : target, Qt::Key_Escape);
            pressed_ = true;
        });
        timer_.start(2);
    }
    bool pressed() const { return pressed_; }

private:
    QTimer timer_;
    bool pressed_ = false;
};

} // namespace testsupport
