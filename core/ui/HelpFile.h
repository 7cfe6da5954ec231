#pragma once

#include <string>

// The program's current help file: the one the Help menu and F1 open. The
// main window makes its own help file current at start-up; a dialog with a
// help file of its own makes that one current while it shows.
namespace modMain {

// The current help file's path; "" until one is set.
std::string CurrentHelpFile();
void SetCurrentHelpFile(const std::string& path);

// Makes a help file current for the length of a scope and puts the one
// before back when the scope is left, however it is left.
class HelpFileGuard {
public:
    explicit HelpFileGuard(const std::string& path);
    ~HelpFileGuard();
    HelpFileGuard(const HelpFileGuard&) = delete;
    HelpFileGuard& operator=(const HelpFileGuard&) = delete;

private:
    std::string previous_;
};

} // namespace modMain
