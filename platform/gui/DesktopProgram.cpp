/*
 * Finds a program on PATH, starts it as a child process and waits for it in short slices, so that
 * the caller can break off the wait. The run record is filled as the work advances: the path
 * first, then an outcome that stands at NotStarted until the process has exited, timed out or been
 * stopped. Captured output goes to a file in memory and is read only after the program has exited.
 */
#include "platform/gui/DesktopProgram.h"

#include "platform/Process.h"

#include <QStandardPaths>
#include <QString>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace platform::gui {

namespace {

constexpr size_t MaxOutputBytes = size_t(1) << 20;

// A file in memory that a started program writes its standard output to.
class OutputFile {
public:
    OutputFile() : fd_(::memfd_create("tesselo-output", MFD_CLOEXEC)) {}
    ~OutputFile() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    bool ready() const { return fd_ >= 0; }
    int descriptor() const { return fd_; }

    // What was written, from the start.
    std::string contents() const {
        // Reading by explicit offset starts at 0 wherever the file position stands, which writes
        // through a duplicate of the descriptor move.
        std::string text;
        char buffer[4096];
        off_t at = 0;
        while (text.size() < MaxOutputBytes) {
            const ssize_t n = ::pread(fd_, buffer, sizeof buffer, at);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            text.append(buffer, static_cast<size_t>(n));
            at += n;
        }
        // After a short read the chunks no longer line up with the limit, so the last one can
        // cross it.
        if (text.size() > MaxOutputBytes)
            text.resize(MaxOutputBytes);
        return text;
    }

private:
    int fd_;
};

// Waits for the process up to timeoutMs, in slices between which stopped is
// asked; false once it says so.
bool waitUnlessStopped(Process& process, int64_t timeoutMs, const StopAsked& stopped) {
    constexpr int64_t SliceMs = 20;
    // A time-out of 50 ms is waited as 20, 20 and 10 ms. With 0 or less there is no wait and
    // stopped is asked just once, below.
    for (int64_t waited = 0; waited < timeoutMs; waited += SliceMs) {
        if (stopped && stopped())
            return false;
        if (process.waitFor(std::min(SliceMs, timeoutMs - waited)))
            return true;
    }
    return !(stopped && stopped());
}

std::string durationText(int64_t ms) {
    // 15000 gives "15 seconds", while 1500 stays "1500 ms".
    if (ms >= 1000 && ms % 1000 == 0)
        return std::to_string(ms / 1000) + " seconds";
    return std::to_string(ms) + " ms";
}

} // namespace

DesktopProgramRun runDesktopProgram(const std::string& name, const std::vector<std::string>& arguments,
                                    int64_t timeoutMs, AtTimeOut atTimeOut, const StopAsked& stopped,
                                    bool captureOutput) {
    DesktopProgramRun run;
    run.path = QStandardPaths::findExecutable(QString::fromStdString(name)).toStdString();
    if (run.path.empty()) {
        run.reason = name + " is not installed";
        return run;
    }
    run.outcome = DesktopProgramRun::Outcome::NotStarted;
    OutputFile output;
    if (captureOutput && !output.ready()) {
        run.reason = std::strerror(errno);
        return run;
    }
    std::unique_ptr<Process> process =
        Process::start(run.path, arguments, &run.reason, captureOutput ? output.descriptor() : -1);
    if (!process)
        return run;
    if (!waitUnlessStopped(*process, timeoutMs, stopped)) {
        process->terminate();
        run.outcome = DesktopProgramRun::Outcome::Stopped;
        run.reason = name + " was stopped";
        return run;
    }
    // The wait above also returns true when the time ran out, so this second look tells the two
    // cases apart. A program that ended at the last moment counts as exited.
    if (!process->waitFor(0)) {
        run.outcome = DesktopProgramRun::Outcome::TimedOut;
        run.reason = name + " did not finish within " + durationText(timeoutMs);
        if (atTimeOut == AtTimeOut::End)
            process->terminate();
        return run;
    }
    run.outcome = DesktopProgramRun::Outcome::Exited;
    run.exitCode = process->exitCode().value_or(-1);
    if (captureOutput)
        run.output = output.contents();
    return run;
}

} // namespace platform::gui
