#pragma once

#include <cstdint>
#include <memory>

namespace transition {

// The time an animation runs on: a count of milliseconds and a pause
// between frames. The program's clock is real time, and its pause handles
// every event but user input (timers, repaints) while it waits; tests step
// time by hand instead.
class AnimationClock {
public:
    virtual ~AnimationClock() = default;
    // Milliseconds from any fixed start; never goes back.
    virtual int64_t nowMs() = 0;
    // Returns after about the given time.
    virtual void pauseMs(int ms) = 0;
};

std::shared_ptr<AnimationClock> realTimeClock();

} // namespace transition
