#pragma once

#include <string>

namespace platform::gui {
class UrlOpener;
}

// Opens the web address in the default browser. Where no browser opens it,
// the address goes onto the clipboard and a message shows it, so that the
// user can open it by hand.
void OpenAddressInBrowser(platform::gui::UrlOpener& urls, const std::string& address);
