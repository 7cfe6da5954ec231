#pragma once

// How the window answers while a command runs, measured on the window's
// thread: the longest time its event loop did not turn (a 1 ms timer's
// largest gap) and, on a display, the longest time the display server
// waited for its answer to a ping; or, pressing Escape once the command
// has run a while, how long the window then takes to be back.

#include "bench/EscapeMoments.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <optional>

namespace responsiveness {

class DisplayClient;

struct Stall {
    double loopMs = 0;
    // The window thread's own processor time in that longest gap: near
    // loopMs, its own work; far below it, a machine that kept it waiting.
    double loopWorkMs = 0;
    // Nothing without a display.
    std::optional<double> pingMs;
};

// Measures the stall from construction to stop().
class StallWatch {
public:
    // display: none for the event loop's timer alone; window: the one its
    // pings go to.
    StallWatch(DisplayClient* display, QWidget& window);
    ~StallWatch();
    StallWatch(const StallWatch&) = delete;
    StallWatch& operator=(const StallWatch&) = delete;

    // Ends the measuring; with a display it turns the event loop until
    // every ping sent has been answered (a ping the window, closed since,
    // did not answer counts as waiting until now).
    Stall stop();

private:
    void tick();

    DisplayClient* display_;
    QPointer<QWidget> window_;
    QTimer tick_;
    QElapsedTimer clock_;
    qint64 lastTickNs_ = 0;
    qint64 longestNs_ = 0;
    double lastTickWorkS_ = 0;
    double longestWorkS_ = 0;
    bool stopped_ = false;
};

// The user presses Escape pressAfterMs after construction; the key
// reaches the window the user looks at (the focus widget's, the modal one,
// else the window given) at the turn of its event loop after the one that
// found the time come, as a typed key waits for the loop to take it, and
// stopMs() gives how long after the press the window was back. A command
// that ended before the user pressed counts its whole time, and pressed()
// then says no key came.
//
// A turn in which a modal window closed is the last of the loop that window
// ran (a dialog the benchmark answered): the key then comes at the turn
// after it, in the loop of the command that goes on, as a key typed once the
// dialog is gone does.
class EscapeWatch : public QObject {
public:
    EscapeWatch(QWidget& window, int pressAfterMs);
    ~EscapeWatch() override;
    EscapeWatch(const EscapeWatch&) = delete;
    EscapeWatch& operator=(const EscapeWatch&) = delete;

    double stopMs();
    // Whether the key reached the window before stopMs().
    bool pressed() const { return pressed_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& window_;
    QTimer press_;
    // The key's arrival, a turn after the press.
    QTimer arrive_;
    QElapsedTimer clock_;
    int pressAfterMs_;
    bool pressed_ = false;
    // A modal window closed since the press, or since the key last waited.
    bool modalClosed_ = false;
};

} // namespace responsiveness
