#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform::gui {

// What became of one run of a desktop program.
struct DesktopProgramRun {
    enum class Outcome {
        NotFound,   // no program of that name on PATH
        NotStarted, // found, but it could not be started (reason says why)
        Exited,     // it ended by itself: exitCode
        TimedOut,   // still running at the time-out
        Stopped,    // its caller stopped waiting: it was ended
    };
    Outcome outcome = Outcome::NotFound;
    // The program's path as found on PATH (empty when not found).
    std::string path;
    // Its exit code once it ended (128 + the signal when a signal ended it).
    int exitCode = -1;
    // What it wrote to its standard output, when asked for.
    std::string output;
    std::string reason;
};

// What is done with a program still running at the time-out.
enum class AtTimeOut {
    End,         // it and everything it started are ended
    LeaveRunning // it runs on by itself (a program that shows a window)
};

// Whether the caller stops waiting for a desktop program: asked at least
// every 20 ms while it runs. (Its wait is a job's, off the window's thread,
// since the program may never end.)
using StopAsked = std::function<bool()>;

// Runs the desktop program of that name, found on PATH, directly (never
// through a shell) with the argument vector, and waits for it up to
// timeoutMs, or until stopped says so: the program and everything it
// started are then ended. With captureOutput its standard output is kept
// and returned (at most 1 MiB), else it shares the program's own.
DesktopProgramRun runDesktopProgram(const std::string& name, const std::vector<std::string>& arguments,
                                    int64_t timeoutMs, AtTimeOut atTimeOut, const StopAsked& stopped,
                                    bool captureOutput = false);

} // namespace platform::gui
