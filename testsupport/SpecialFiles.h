#pragma once

#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

namespace testsupport {

// A file that is not a regular file, for the tests of code that must refuse
// to read or replace one.
struct SpecialFile {
    std::string kind;
    std::filesystem::path path;
    mode_t type; // its S_IFMT bits
};

// Made in the folder: a FIFO with no writer, the file of a Unix socket, a
// folder, and, where this user may make devices (the superuser), a copy of
// /dev/full.
std::vector<SpecialFile> makeSpecialFiles(const std::filesystem::path& folder);

// The S_IFMT bits of what is at the path itself (0 when nothing is).
mode_t fileType(const std::filesystem::path& path);

} // namespace testsupport
