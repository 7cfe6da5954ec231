#pragma once

#include "platform/gui/PropertyBag.h"
#include "widgets/ZbformFXControl.h"
#include "widgets/ZbtransitionClock.h"

#include <cstdint>
#include <memory>

// Shows and hides the form it is placed on with an animation: roll, slide
// or blend, from a chosen direction, over a chosen time. The splash window
// uses it.
class Zbtransition : public ZbformFXControl {
    Q_OBJECT

public:
    // A new control: roll (0) from the centre (0) over 200 ms, timed by the
    // clock (real time when none is given).
    explicit Zbtransition(QWidget* parent = nullptr, std::shared_ptr<transition::AnimationClock> clock = {});

    // Both block for Time milliseconds while the animation runs (user input
    // waits meanwhile) and never raise; placed on no form they do nothing.
    // ShowForm shows and activates the form, then repaints its controls.
    void HideForm();
    void ShowForm();

    // 0 roll, 1 slide, 2 blend; anything else: error 380, old value kept.
    int32_t Transition() const { return transition_; }
    void setTransition(int32_t value);
    // 0 from the centre, 1 left to right, 2 right to left, 3 top to bottom,
    // 4 bottom to top, 5 towards the lower right, 6 lower left, 7 upper
    // right, 8 upper left; anything else: error 380, old value kept.
    int32_t Direction() const { return direction_; }
    void setDirection(int32_t value);
    // Milliseconds, 0 or more; a negative value: error 380, old value kept.
    int32_t Time() const { return time_; }
    void setTime(int32_t value);

    // Persistence under "Transition", "Direction" and "Time", read through
    // the setters with the defaults 0, 0 and 200; a value they refuse is
    // skipped, keeping what was there.
    void ReadProperties(const platform::gui::PropertyBag& bag);
    void WriteProperties(platform::gui::PropertyBag& bag) const;

private:
    void RunTransition(bool show);

    int32_t transition_ = 0;
    int32_t direction_ = 0;
    int32_t time_ = 200;
    std::shared_ptr<transition::AnimationClock> clock_;
};
