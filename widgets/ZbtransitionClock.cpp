/*
 * Supplies the shared real-time clock for animations, with a pause that runs an event loop instead
 * of sleeping.
 */
#include "widgets/ZbtransitionClock.h"

#include <QEventLoop>
#include <QTimer>
#include <chrono>

namespace transition {

namespace {

class RealTimeClock : public AnimationClock {
public:
    int64_t nowMs() override {
        using namespace std::chrono;
        // A steady clock ignores changes to the system time, so an animation's progress cannot
        // jump or run backwards.
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }

    void pauseMs(int ms) override {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
};

} // namespace

std::shared_ptr<AnimationClock> realTimeClock() {
    static const auto clock = std::make_shared<RealTimeClock>();
    return clock;
}

} // namespace transition
