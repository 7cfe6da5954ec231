#pragma once

#include <filesystem>

// The server's private temporary folder ("lumexa-XXXXXX" in the system's
// temporary folder, only the user may enter it), where ImageMagick keeps
// the pixels that do not fit in memory and its own temporary files. It is
// removed with its contents when the library is unloaded; a process that
// is killed cannot remove it, so each server, as it starts, removes the
// folders that servers of dead processes left.
//
// A folder is marked as its process's by a file inside it that the process
// keeps locked (flock) while it lives: the system lets the lock go when the
// process ends, however it ends. A folder is removed only when it is named
// as the server names its folders, is a folder (not a link) of the user's
// own, holds the mark, and the mark's lock can be taken: never a live
// process's folder, a folder or file this program did not make, or another
// user's.
namespace lumexa {

inline constexpr const char* kPrivateFolderPrefix = "lumexa-";
inline constexpr const char* kOwnerMark = "owner.lock";

class PrivateFolder {
public:
    // Removes what servers of dead processes left in `parent`, then makes
    // the folder there and marks it; empty path() when it cannot be made.
    explicit PrivateFolder(const std::filesystem::path& parent);
    ~PrivateFolder();
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    int mark_ = -1; // the mark, locked while the folder is in use
};

// Removes each folder in `parent` that a server of a dead process left.
void removeLeftBehindFolders(const std::filesystem::path& parent);

} // namespace lumexa
