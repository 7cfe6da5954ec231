#include "platform/Process.h"

#include "platform/ErrorText.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace platform {

namespace {

// posix_spawn file actions and attributes, released in every case.
struct SpawnSetup {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    SpawnSetup() {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
};

} // namespace

std::unique_ptr<Process> Process::start(const std::string& program, const std::vector<std::string>& arguments,
                                        std::string* error, int outputFile) {
    if (program.empty() || program.front() != '/') {
        SetError(error, "Not an absolute program path: " + program);
        return nullptr;
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    SpawnSetup setup;
    posix_spawn_file_actions_addopen(&setup.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (outputFile >= 0)
        posix_spawn_file_actions_adddup2(&setup.actions, outputFile, STDOUT_FILENO);
    posix_spawn_file_actions_addclosefrom_np(&setup.actions, STDERR_FILENO + 1);
    posix_spawnattr_setpgroup(&setup.attributes, 0);
    // The child starts with default signal handling and nothing blocked,
    // whatever the caller has set up for itself.
    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&setup.attributes, &all);
    posix_spawnattr_setsigmask(&setup.attributes, &none);
    posix_spawnattr_setflags(&setup.attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    pid_t pid = 0;
    int status = posix_spawn(&pid, program.c_str(), &setup.actions, &setup.attributes, argv.data(), environ);
    if (status != 0) {
        SetError(error, std::strerror(status));
        return nullptr;
    }
    return std::unique_ptr<Process>(new Process(pid));
}

Process::~Process() {
    if (reaped_)
        return;
    if (reap(WNOHANG))
        return;
    std::thread([pid = pid_] {
        while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

bool Process::reap(int options) {
    if (reaped_)
        return true;
    int status = 0;
    pid_t result;
    do {
        result = ::waitpid(pid_, &status, options);
    } while (result < 0 && errno == EINTR);
    if (result == 0)
        return false; // still running
    reaped_ = true;   // ended, or no longer ours to wait for
    if (result == pid_) {
        if (WIFEXITED(status))
            exitCode_ = WEXITSTATUS(status);
        else if (WIFSIGNALED(status))
            exitCode_ = 128 + WTERMSIG(status);
    }
    return true;
}

bool Process::waitFor(int64_t timeoutMs) {
    // There is no waitpid with a time-out: look, then sleep a little longer
    // each round (up to 20 ms) until the time is up.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max<int64_t>(timeoutMs, 0));
    auto pause = std::chrono::milliseconds(1);
    while (!reap(WNOHANG)) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline)
            return false;
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
        pause = std::min(pause * 2, std::chrono::milliseconds(20));
    }
    return true;
}

bool Process::terminate() {
    if (reaped_)
        return true;
    // Until it is reaped the process id cannot be reused, so this reaches
    // our child and its group.
    ::kill(-pid_, SIGKILL);
    ::kill(pid_, SIGKILL);
    return reap(0);
}

} // namespace platform
