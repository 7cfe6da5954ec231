/*
 * Runs Xvfb as a child process and stops it in the destructor. The child gets the write end of a
 * pipe, and the display number arriving at the read end is also the sign that the server is ready.
 * When start() fails it returns null with the reason in why, and a child already forked has been
 * reaped.
 */
#include "testsupport/VirtualDisplay.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <string_view>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

namespace {

// How long Xvfb may take to come up.
constexpr int ServerStartMs = 10000;

// The display number Xvfb writes to the pipe once it takes connections;
// nothing when it ends or says nothing in time.
std::string readDisplayNumber(int pipe) {
    std::string number;
    pollfd ready{pipe, POLLIN, 0};
    // The time limit starts afresh for each byte; "12" and a newline give "12".
    while (poll(&ready, 1, ServerStartMs) > 0) {
        char c = 0;
        if (read(pipe, &c, 1) != 1)
            return {};
        if (c == '\n')
            return number;
        number += c;
    }
    return {};
}

} // namespace

std::unique_ptr<VirtualDisplay> VirtualDisplay::start(int width, int height, std::string& why) {
    int ready[2];
    if (pipe(ready) != 0) {
        why = "no pipe for Xvfb";
        return nullptr;
    }
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    // The child can use the same number, since pipe() leaves the descriptor open across exec.
    const std::string displayFd = std::to_string(ready[1]);
    const pid_t server = fork();
    if (server == 0) {
        // The server ends with this process, however it ends.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        close(ready[0]);
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        execlp("Xvfb", "Xvfb", "-displayfd", displayFd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
               "-noreset", static_cast<char*>(nullptr));
        // Reached only when execlp() fails; start() recognises 127 below. _exit() skips the exit
        // handlers and buffered output inherited from the parent.
        _exit(127);
    }
    // With this copy open, the parent would see no end of file when Xvfb dies and would wait out
    // the whole time limit.
    close(ready[1]);
    if (server < 0) {
        close(ready[0]);
        why = "Xvfb cannot be started";
        return nullptr;
    }
    const std::string number = readDisplayNumber(ready[0]);
    close(ready[0]);
    if (number.empty()) {
        // A child that has already ended remains until waitpid() collects it, so the signal does
        // no harm and its own exit status is still there to read.
        kill(server, SIGTERM);
        int status = 0;
        waitpid(server, &status, 0);
        why = WIFEXITED(status) && WEXITSTATUS(status) == 127 ? "Xvfb is not installed (Debian's xvfb package)"
                                                              : "Xvfb did not start";
        return nullptr;
    }
    return std::unique_ptr<VirtualDisplay>(new VirtualDisplay(server, ":" + number));
}

VirtualDisplay::~VirtualDisplay() {
    kill(server_, SIGTERM);
    int status = 0;
    // Collects the ended child so that it does not stay behind as a zombie.
    waitpid(server_, &status, 0);
}

} // namespace testsupport
