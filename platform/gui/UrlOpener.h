#pragma once

#include "platform/gui/DesktopProgram.h"

#include <cstdint>
#include <string>

namespace platform::gui {

// Opens a web address in the user's default browser. The program opens
// addresses only through this interface, so tests put a recording one in
// its place and never reach a browser or the network.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // The address as it stands: it is handed on without being encoded or
    // decoded again. False when the desktop could not open it, or when
    // stopped said so before it had (the desktop's program is then ended).
    // It waits for the desktop, so it is called in a job.
    virtual bool OpenUrl(const std::string& address, const StopAsked& stopped) = 0;
};

// The desktop's default browser, through "xdg-open <address>" found on PATH
// and started directly (never through a shell), waited for until it ends:
// xdg-open reports a failure only by its exit code, after seconds of
// looking for a browser where there is none (exit code 3). A browser that
// keeps xdg-open waiting while its window is open has the address: at the
// time-out it counts as opened and runs on. Without xdg-open the address
// goes to QDesktopServices. An address that is not a valid whole one
// (with its scheme) opens nothing.
class DesktopUrlOpener : public UrlOpener {
public:
    explicit DesktopUrlOpener(int64_t timeoutMs = 10000) : timeoutMs_(timeoutMs) {}
    bool OpenUrl(const std::string& address, const StopAsked& stopped) override;

private:
    int64_t timeoutMs_;
};

} // namespace platform::gui
