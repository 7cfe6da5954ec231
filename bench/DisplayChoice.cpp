/*
 * Picks the display from two environment variables and, when it falls back to a virtual display or
 * to offscreen, writes the choice back to the environment for Qt to read. It therefore has to run
 * before the application object is made.
 */
#include "bench/DisplayChoice.h"

#include <cstdlib>

namespace responsiveness {

namespace {

std::string environmentValue(const char* name) {
    // Unset and empty look the same to the caller. The copy matters, as a later setenv may
    // invalidate the pointer.
    const char* value = std::getenv(name);
    return value ? value : "";
}

} // namespace

DisplayChoice ChooseDisplay(int width, int height) {
    DisplayChoice choice;
    const std::string platform = environmentValue("QT_QPA_PLATFORM");
    const std::string display = environmentValue("DISPLAY");
    if (!platform.empty() && platform != "xcb") {
        choice.note = "the window shows on the platform \"" + platform + "\", no display server";
        return choice;
    }
    // DISPLAY alone is not enough: with ":0" set but QT_QPA_PLATFORM unset, the code goes on to
    // the virtual display.
    if (platform == "xcb" && !display.empty()) {
        choice.display = display;
        choice.note = "the window shows on the display " + display;
        return choice;
    }
    std::string why;
    // The returned choice owns the server, so the caller must keep it for as long as the window
    // needs the display.
    choice.server = testsupport::VirtualDisplay::start(width, height, why);
    if (!choice.server) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        choice.note = "the window shows offscreen: " + why;
        return choice;
    }
    choice.display = choice.server->name();
    choice.note = "the window shows on the virtual display " + choice.display + " (Xvfb)";
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    setenv("DISPLAY", choice.display.c_str(), 1);
    return choice;
}

} // namespace responsiveness
