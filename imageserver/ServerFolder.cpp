/*
 * Finds the folder through the address of a function in this library, so the result follows the
 * library's own file, not the calling program's.
 */
#include "imageserver/ServerFolder.h"

#include "platform/AutomationRegistration.h"

#include <mutex>

namespace lumexa {

const std::string& serverFolder() {
    static std::mutex mutex;
    static std::string folder;
    std::lock_guard lock(mutex);
    if (folder.empty()) {
        if (auto file = platform::moduleFileContaining(reinterpret_cast<const void*>(&serverFolder)))
            folder = file->parent_path().string() + "/";
    }
    return folder;
}

std::string inServerFolder(std::string_view path) {
    // An empty path stays empty instead of naming the folder.
    if (path.empty() || path.front() == '/')
        return std::string(path);
    return serverFolder() + std::string(path);
}

} // namespace lumexa
