#pragma once

#include <string>

namespace platform::gui {

// Opens a web address in the user's default browser. The program opens
// addresses only through this interface, so tests put a recording one in
// its place and never reach a browser or the network.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // The address as it stands: it is handed on without being encoded or
    // decoded again. False when the desktop could not open it.
    virtual bool OpenUrl(const std::string& address) = 0;
};

// The desktop's default browser (QDesktopServices).
class DesktopUrlOpener : public UrlOpener {
public:
    bool OpenUrl(const std::string& address) override;
};

} // namespace platform::gui
