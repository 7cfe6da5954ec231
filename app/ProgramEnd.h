#pragma once

#include <functional>

// How the program ends when the main window says so: after closing, and
// when the display cannot be used. It must not return into code that goes on
// as though nothing happened, so the window stops its own work after
// calling it; tests put a recording one in its place.
using Terminator = std::function<void(int exitCode)>;

// The program's terminator. Settings are written at once by every write, so
// ending needs no flush: inside the event loop it ends the loop with the exit
// code (main() then returns it); before the loop runs, where quitting is
// ignored, it is remembered, and main() returns the code without entering
// the loop. Never exit() from inside a handler, which would skip every
// destructor on the stack.
class ProgramEnd {
public:
    Terminator terminator();

    bool requested() const { return requested_; }
    // 0 until one is requested.
    int exitCode() const { return exitCode_; }

private:
    bool requested_ = false;
    int exitCode_ = 0;
};
