#pragma once

#include <filesystem>

namespace platform {

// The folder of the running program's executable (from /proc/self/exe); the
// program's companion files (the image converter, the default palette, the
// help file) lie there. Empty when the executable cannot be found.
std::filesystem::path programFolder();

// Makes programFolder() answer the folder given, for tests that need a
// program folder of their own; an empty path goes back to the executable's.
void setProgramFolder(const std::filesystem::path& folder);

} // namespace platform
