#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace platform {

// A program started directly (never through a shell) from its absolute path
// and an argument vector. It reads /dev/null as input, shares the caller's
// error stream and environment, and its output stream too unless it is given
// a file of its own, inherits no other open file, and leads a process group
// of its own so that terminate() also ends whatever it started.
class Process {
public:
    // nullptr (reason in *error) when the path is not absolute or the
    // program cannot be started. With an output file (a descriptor) the
    // program writes its standard output there.
    static std::unique_ptr<Process> start(const std::string& program, const std::vector<std::string>& arguments,
                                          std::string* error = nullptr, int outputFile = -1);

    // A process that has not been waited for keeps running on its own; it is
    // reaped in the background when it ends, so it leaves no zombie.
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    pid_t pid() const { return pid_; }

    // Waits up to timeoutMs (0: only looks) for the process to end; true when
    // it has ended.
    bool waitFor(int64_t timeoutMs);

    // Its exit code, or 128 + the signal number when a signal ended it;
    // nothing while it runs or when its end could not be read.
    std::optional<int> exitCode() const { return exitCode_; }

    // Ends the process and its process group at once and reaps it; true when
    // it has ended.
    bool terminate();

private:
    explicit Process(pid_t pid) : pid_(pid) {}
    bool reap(int options); // true when the process has been reaped

    pid_t pid_;
    bool reaped_ = false;
    std::optional<int> exitCode_;
};

} // namespace platform
