#pragma once

#include <string>

namespace modMain {
class Jobs;
}
namespace platform::gui {
class UrlOpener;
}

// Opens the web address in the default browser, waiting for the desktop in
// a job of jobs (the window turns; Escape stops it, and nothing is said).
// Where no browser opens it, the address goes onto the clipboard and a
// message shows it whole (ShowAddressNotOpened), so that the user can open
// it by hand.
void OpenAddressInBrowser(modMain::Jobs& jobs, platform::gui::UrlOpener& urls, const std::string& address);

// The program's message dialog saying that no browser could open the
// address, with the whole address below the message, wrapped anywhere and
// selectable ("txtAddress"): a request's address is far longer than a line.
void ShowAddressNotOpened(const std::string& address);
