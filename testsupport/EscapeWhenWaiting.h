#pragma once

#include "testsupport/JobTestSupport.h"
#include "testsupport/StoppableImageServer.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

namespace testsupport {

// Presses Escape as a user does, through the application's event delivery,
// as soon as a call of the server begins to wait for its job's stop flag:
// on the widget with the focus, else on `target` (the window the user looks
// at).
class EscapeWhenWaiting {
public:
    EscapeWhenWaiting(const StoppableImageServer& server, QWidget* target)
        : poll_([this, &server, target, before = server.waiting()] {
              if (server.waiting() == before)
                  return false;
              QWidget* focus = QApplication::focusWidget();
              QTest::keyClick(focus ? focus : target, Qt::Key_Escape);
              pressed_ = true;
              return true;
          }) {}
    bool pressed() const { return pressed_; }

private:
    bool pressed_ = false;
    jobtest::Poll poll_;
};

} // namespace testsupport
