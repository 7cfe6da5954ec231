#pragma once

#include <filesystem>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>

namespace filestests {

// The permission bits of the file a path names (through links).
inline mode_t modeOf(const std::filesystem::path& file) {
    struct stat st {};
    ::stat(file.c_str(), &st);
    return st.st_mode & 07777;
}

// The exit code of a child process, once it has ended; -1 when it did not
// exit of itself.
inline int exitCodeOf(pid_t child) {
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace filestests
