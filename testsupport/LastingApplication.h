#pragma once

// The Qt application of a program that has no main() of its own to hold one
// (a fuzz target) or that makes it on first use (a benchmark): made once,
// offscreen unless QT_QPA_PLATFORM says otherwise, and never destroyed.
//
// A function-local static application would be destroyed by the exit
// handlers, after Qt's own globals that it still reaches (its input
// devices, the fonts and pixmaps the pages keep in statics), and crashes
// there, so the run fails after its work is done. Objects that hold widgets
// for the whole run belong on the heap the same way.

#include <cstdlib>

namespace testsupport {

// Application is QGuiApplication, or QApplication where widgets are shown;
// name is the program's name, for Qt's argv.
template <class Application>
Application& lastingApplication(const char* name) {
    static int argc = 1;
    static char* argv[] = {const_cast<char*>(name), nullptr};
    static Application* const application = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        return new Application(argc, argv);
    }();
    return *application;
}

} // namespace testsupport
