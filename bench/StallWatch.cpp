#include "bench/StallWatch.h"

#include "bench/DisplayClient.h"
#include "bench/ProcessTime.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <utility>

namespace responsiveness {

namespace {

// How long the answers to the last pings may take once the command has
// ended (a loop that never turns again is a hang, not a stall).
constexpr qint64 LastAnswersMs = 120000;

double nsToMs(qint64 ns) { return double(ns) / 1e6; }

} // namespace

StallWatch::StallWatch(DisplayClient* display, QWidget& window) : display_(display), window_(&window) {
    if (display_)
        display_->startPinging(static_cast<uint32_t>(window.winId()));
    tick_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick_, &QTimer::timeout, [this] { tick(); });
    lastTickWorkS_ = bench::threadSeconds();
    clock_.start();
    tick_.start(1);
}

void StallWatch::tick() {
    const qint64 now = clock_.nsecsElapsed();
    const double work = bench::threadSeconds();
    if (now - lastTickNs_ > longestNs_) {
        longestNs_ = now - lastTickNs_;
        longestWorkS_ = work - lastTickWorkS_;
    }
    lastTickNs_ = now;
    lastTickWorkS_ = work;
}

StallWatch::~StallWatch() {
    if (!stopped_)
        stop();
}

Stall StallWatch::stop() {
    stopped_ = true;
    tick_.stop();
    Stall stall;
    tick();
    stall.loopMs = nsToMs(longestNs_);
    stall.loopWorkMs = longestWorkS_ * 1000;
    if (display_) {
        display_->stopPinging();
        QElapsedTimer waiting;
        waiting.start();
        while (window_ && window_->isVisible() && !display_->allAnswered() && waiting.elapsed() < LastAnswersMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        stall.pingMs = display_->longestWaitMs();
    }
    return stall;
}

EscapeWatch::EscapeWatch(QWidget& window, int pressAfterMs) : window_(window), pressAfterMs_(pressAfterMs) {
    press_.setSingleShot(true);
    // A coarse timer of seconds may fire some 5% early: the key would come
    // before the moment the time back is counted from, and a command it
    // stopped at once would count as having ended before it.
    press_.setTimerType(Qt::PreciseTimer);
    arrive_.setSingleShot(true);
    // A key the user types waits for the event loop's next turn: it is not
    // delivered inside the turn that found the time come, which may be the
    // last turn of a dialog the benchmark has just answered, after the
    // dialog closed and before its command goes on (the key would reach a
    // window no command watches yet, as no typed key can).
    QObject::connect(&press_, &QTimer::timeout, [this] {
        modalClosed_ = false;
        arrive_.start(0);
    });
    QObject::connect(&arrive_, &QTimer::timeout, [this] {
        // A modal window that closed in this turn ends its loop with it, even
        // though its command has not gone on yet: the key waits a turn more.
        if (std::exchange(modalClosed_, false)) {
            arrive_.start(0);
            return;
        }
        QWidget* target = QApplication::focusWidget();
        if (!target)
            target = QApplication::activeModalWidget();
        QTest::keyClick(target ? target : &window_, Qt::Key_Escape);
        pressed_ = true;
    });
    QCoreApplication::instance()->installEventFilter(this);
    clock_.start();
    press_.start(pressAfterMs_);
}

EscapeWatch::~EscapeWatch() { QCoreApplication::instance()->removeEventFilter(this); }

bool EscapeWatch::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Hide && watched->isWidgetType()) {
        const auto* widget = static_cast<QWidget*>(watched);
        if (widget->isWindow() && widget->isModal())
            modalClosed_ = true;
    }
    return false;
}

double EscapeWatch::stopMs() {
    press_.stop();
    arrive_.stop();
    const double ended = nsToMs(clock_.nsecsElapsed());
    return ended >= pressAfterMs_ ? ended - pressAfterMs_ : ended;
}

} // namespace responsiveness
