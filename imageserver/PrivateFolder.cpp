#include "imageserver/PrivateFolder.h"

#include "platform/Files.h"

#include <cctype>
#include <fcntl.h>
#include <iostream>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumexa {

namespace {

// "lumexa-" and the six letters or digits the system chose.
bool isNamedAsPrivateFolder(const std::string& name) {
    const std::string prefix = kPrivateFolderPrefix;
    if (name.size() != prefix.size() + 6 || !name.starts_with(prefix))
        return false;
    for (size_t i = prefix.size(); i < name.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i])))
            return false;
    return true;
}

// The mark of `folder`, open, when it is the user's own plain file; -1
// otherwise.
int openMark(const std::filesystem::path& folder) {
    const int mark = open((folder / kOwnerMark).c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    struct stat status {};
    if (mark >= 0 && (fstat(mark, &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != geteuid())) {
        close(mark);
        return -1;
    }
    return mark;
}

bool isOwnFolder(const std::filesystem::path& path) {
    struct stat status {};
    return lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == geteuid();
}

} // namespace

void removeLeftBehindFolders(const std::filesystem::path& parent) {
    std::error_code error;
    for (std::filesystem::directory_iterator entry(parent, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::filesystem::path& folder = entry->path();
        if (!isNamedAsPrivateFolder(folder.filename().string()) || !isOwnFolder(folder))
            continue;
        const int mark = openMark(folder);
        if (mark < 0)
            continue;
        // The lock is free only when no live process holds it; it is kept
        // while the folder goes, so that no other server takes it meanwhile.
        if (flock(mark, LOCK_EX | LOCK_NB) == 0) {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        }
        close(mark);
    }
}

PrivateFolder::PrivateFolder(const std::filesystem::path& parent) {
    removeLeftBehindFolders(parent);
    std::string why;
    const std::optional<std::filesystem::path> folder = platform::createPrivateFolder(parent, kPrivateFolderPrefix, &why);
    if (!folder) {
        std::cerr << "Lumexa: no private temporary folder in " << parent << " (" << why << ")\n";
        return;
    }
    path_ = *folder;
    // Made under another name and locked before it is put in place: a
    // server starting meanwhile finds no mark (and leaves the folder) or a
    // locked one. Without a mark the folder is still removed at unloading.
    const std::filesystem::path unlocked = path_ / "owner.new";
    const int mark = open(unlocked.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (mark >= 0 && flock(mark, LOCK_EX | LOCK_NB) == 0 && rename(unlocked.c_str(), (path_ / kOwnerMark).c_str()) == 0)
        mark_ = mark;
    else if (mark >= 0)
        close(mark);
}

PrivateFolder::~PrivateFolder() {
    std::error_code ignored;
    if (!path_.empty())
        std::filesystem::remove_all(path_, ignored);
    if (mark_ >= 0)
        close(mark_);
}

} // namespace lumexa
