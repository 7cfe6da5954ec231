#pragma once

#include "testsupport/GiveUp.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>
#include <atomic>
#include <functional>
#include <thread>

// For tests of work that runs as a job while the window turns.
namespace jobtest {

// Waits on the job's worker until flag is set (or the give-up has passed,
// so that a broken test ends).
inline void waitFor(const std::atomic<bool>& flag) {
    testsupport::waitUntil([&flag] { return flag.load(); });
}

// Counts the turns of the window's event loop (the ticks of a timer on the
// window's thread), so that a job's work can wait on its worker until the
// window has turned: the proof that the window's thread was free while the
// work ran, whatever the load, where a count of turns in a time would not
// be.
class WindowTurns {
public:
    WindowTurns() {
        QObject::connect(&timer_, &QTimer::timeout, [this] { ++turns_; });
        timer_.start(1);
    }
    // On the worker: waits until the window's loop has turned since the
    // call (or the give-up has passed, so that a broken test ends); whether
    // it did. On the window's thread itself, which cannot turn while it
    // waits, it answers false at once.
    bool awaitTurn() const {
        if (std::this_thread::get_id() == windowThread_)
            return false;
        const int from = turns_;
        return testsupport::waitUntil([this, from] { return turns_ > from; });
    }

private:
    const std::thread::id windowThread_ = std::this_thread::get_id();
    std::atomic<int> turns_ = 0;
    QTimer timer_;
};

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
