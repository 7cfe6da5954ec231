#pragma once

// The targets that read documents by path get the fuzzer's bytes as a file.

#include "platform/Files.h"

#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace fuzzing {

// Writes the input into the program's one input file and returns a path that
// reads it. The file is unlinked as soon as it is made, so no run leaves
// files behind; the path goes through /proc/self/fd. prefix and suffix name
// it (a reader may look at the suffix) and count only on the first call.
inline std::string inputPath(const char* prefix, const char* suffix, const uint8_t* data, size_t size) {
    static const int fd = [prefix, suffix] {
        auto created = platform::createUniqueFile(std::filesystem::temp_directory_path(), prefix, suffix);
        int opened = created ? ::open(created->c_str(), O_RDWR | O_CLOEXEC) : -1;
        if (opened < 0)
            std::abort();
        ::unlink(created->c_str());
        return opened;
    }();
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, data, size, 0) != static_cast<ssize_t>(size))
        std::abort();
    return "/proc/self/fd/" + std::to_string(fd);
}

} // namespace fuzzing
