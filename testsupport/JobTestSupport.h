#pragma once

#include <QApplication>
#include <QCloseEvent>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

// For tests of work that runs as a job while the window turns.
namespace jobtest {

// Waits on the job's worker until flag is set (or a generous time has
// passed, so that a broken test ends).
inline void waitFor(const std::atomic<bool>& flag) {
    for (int i = 0; i < 1000 && !flag; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

// The Cancel button of the running job's box, once the box shows.
inline QPushButton* cancelButton() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == "JobCancelBox" && window->isVisible())
            return window->findChild<QPushButton*>("cmdCancelJob");
    return nullptr;
}

// Closes the window as its close box does: the window system asks the
// window to close.
inline void pressCloseBox(QWidget& window) {
    QCloseEvent close;
    QSpontaneKeyEvent::setSpontaneous(&close);
    QApplication::sendEvent(window.windowHandle(), &close);
}

// Runs action from the event loop every few milliseconds until it says it
// is done.
class Poll {
public:
    explicit Poll(std::function<bool()> action) {
        QObject::connect(&timer_, &QTimer::timeout, [this, action = std::move(action)] {
            if (action())
                timer_.stop();
        });
        timer_.start(5);
    }

private:
    QTimer timer_;
};

} // namespace jobtest
