/*
 * Answers from one process-wide override when it is set, and otherwise from the link to the
 * running executable.
 */
#include "platform/ProgramFolder.h"

#include <system_error>

namespace platform {

namespace {
std::filesystem::path overriddenFolder;
}

std::filesystem::path programFolder() {
    if (!overriddenFolder.empty())
        return overriddenFolder;
    std::error_code error;
    // With an error code, read_symlink reports failure instead of throwing.
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : executable.parent_path();
}

void setProgramFolder(const std::filesystem::path& folder) { overriddenFolder = folder; }

} // namespace platform
