/*
 * Keeps one help file path for the whole program; nested guards must end in reverse order to
 * restore it correctly.
 */
#include "core/ui/HelpFile.h"

namespace modMain {

namespace {

std::string& currentHelpFile() {
    static std::string path;
    return path;
}

} // namespace

std::string CurrentHelpFile() { return currentHelpFile(); }

void SetCurrentHelpFile(const std::string& path) { currentHelpFile() = path; }

// The old path is copied into previous_ before the body overwrites it.
HelpFileGuard::HelpFileGuard(const std::string& path) : previous_(CurrentHelpFile()) { SetCurrentHelpFile(path); }

HelpFileGuard::~HelpFileGuard() { SetCurrentHelpFile(previous_); }

} // namespace modMain
