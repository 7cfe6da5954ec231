#pragma once

// Where bench_responsiveness shows its window: on a display server, so that
// it can see each stall as the user's display sees it, or offscreen.

#include <memory>
#include <string>
#include <sys/types.h>

namespace responsiveness {

// A virtual display server (Xvfb) that this process started, ended with it.
class VirtualDisplay {
public:
    // Starts Xvfb on the first free display, with one screen of that size;
    // nothing (and why in `why`) when it cannot (no Xvfb on PATH).
    static std::unique_ptr<VirtualDisplay> start(int width, int height, std::string& why);
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // The display's name, ":N".
    const std::string& name() const { return name_; }

private:
    VirtualDisplay(pid_t server, std::string name) : server_(server), name_(std::move(name)) {}

    pid_t server_;
    std::string name_;
};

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
    std::unique_ptr<VirtualDisplay> server;
};
DisplayChoice ChooseDisplay(int width, int height);

} // namespace responsiveness
