#pragma once

#include <string>

namespace platform::gui {

// The "major.minor.revision" text that the maker's controls report as their
// Version: the application's version with missing parts as 0.
std::string ControlVersion();

} // namespace platform::gui
