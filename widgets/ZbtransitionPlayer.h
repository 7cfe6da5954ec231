#pragma once

#include "widgets/ZbtransitionClock.h"

#include <cstdint>

class QWidget;

namespace transition {

// The name of the frame that covers a form while its animation runs; it
// exists only for the length of one animation.
inline constexpr const char* FrameName = "Zb_TransitionFrame";

// Shows (flags with Activate) and activates, or hides (flags with Hide), the
// form with the animation the flags name (widgets/ZbtransitionFrames.h)
// over timeMs milliseconds of the clock, and returns when it is over; a new
// frame follows each of the clock's pauses. Meanwhile the form is covered by
// a picture of itself taken at the start, and (with the real-time clock)
// only events that are not user input are handled, so nothing the user does
// reaches the program until the animation ends. The form's mask and opacity
// are as before afterwards. A time of 0 or less, a form already in the
// asked-for state, or an animation of the form already running shows or
// hides at once.
void Play(QWidget* form, uint32_t flags, int timeMs, AnimationClock& clock);

} // namespace transition
