#pragma once

// Where bench_responsiveness shows its window: on a display server, so that
// it can see each stall as the user's display sees it, or offscreen.

#include "testsupport/VirtualDisplay.h"

#include <memory>
#include <string>

namespace responsiveness {

// The display the window shows on, chosen before Qt starts, from the
// environment:
// - QT_QPA_PLATFORM names another platform (the smoke run's "offscreen"):
//   no display;
// - DISPLAY names one and QT_QPA_PLATFORM is "xcb": that display;
// - otherwise a virtual display this process starts, when Xvfb is there,
//   and no display when it is not.
// With a display it sets QT_QPA_PLATFORM to "xcb" and DISPLAY to its name.
struct DisplayChoice {
    // The display's name; "" for none.
    std::string display;
    // What was chosen and why, for the output.
    std::string note;
    std::unique_ptr<testsupport::VirtualDisplay> server;
};
DisplayChoice ChooseDisplay(int width, int height);

} // namespace responsiveness
