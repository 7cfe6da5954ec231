#pragma once

#include <memory>
#include <string>
#include <sys/types.h>

namespace testsupport {

// A virtual display server (Xvfb) that this process started, ended with it:
// for the tests and benchmarks that need a real X11 display.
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

} // namespace testsupport
