#include "platform/gui/DesktopProgram.h"

#include "platform/Process.h"

#include <QStandardPaths>
#include <QString>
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
// The process layer hands a program the caller's own standard output, so
// this file stands in as ours for the moment of the start only: nothing
// else of this program writes to its standard output meanwhile (one thread
// does the user-interface work here, this start among it).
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

    std::unique_ptr<Process> start(const std::string& program, const std::vector<std::string>& arguments,
                                   std::string* error) {
        std::fflush(stdout);
        const int saved = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
        if (::dup2(fd_, STDOUT_FILENO) < 0) {
            *error = std::strerror(errno);
            if (saved >= 0)
                ::close(saved);
            return nullptr;
        }
        auto process = Process::start(program, arguments, error);
        if (saved >= 0) {
            ::dup2(saved, STDOUT_FILENO);
            ::close(saved);
        } else {
            ::close(STDOUT_FILENO);
        }
        return process;
    }

    // What was written, from the start.
    std::string contents() const {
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
        if (text.size() > MaxOutputBytes)
            text.resize(MaxOutputBytes);
        return text;
    }

private:
    int fd_;
};

std::string durationText(int64_t ms) {
    if (ms >= 1000 && ms % 1000 == 0)
        return std::to_string(ms / 1000) + " seconds";
    return std::to_string(ms) + " ms";
}

} // namespace

DesktopProgramRun runDesktopProgram(const std::string& name, const std::vector<std::string>& arguments,
                                    int64_t timeoutMs, AtTimeOut atTimeOut, bool captureOutput) {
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
    std::unique_ptr<Process> process = captureOutput ? output.start(run.path, arguments, &run.reason)
                                                     : Process::start(run.path, arguments, &run.reason);
    if (!process)
        return run;
    if (!process->waitFor(timeoutMs)) {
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
