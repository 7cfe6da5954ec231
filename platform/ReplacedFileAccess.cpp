#include "platform/ReplacedFileAccess.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <optional>
#include <string>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

// Where Linux keeps a file's access list, in the kernel's own form: a
// 32-bit version (2), then for each entry a 16-bit tag, 16-bit permissions
// and a 32-bit user or group number, all little-endian.
constexpr const char* kAccessList = "system.posix_acl_access";
constexpr uint32_t kAccessListVersion = 2;
constexpr uint32_t kOwningGroupTag = 0x04;
constexpr size_t kHeaderSize = 4;
constexpr size_t kEntrySize = 8;

uint32_t littleEndian(std::string_view bytes, size_t at, size_t size) {
    uint32_t value = 0;
    for (size_t i = size; i-- > 0;)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// What a call that first tells the size it needs (listxattr, getxattr)
// answers; nullopt with errno set when it fails.
template <typename Call>
std::optional<std::string> readSized(const Call& call) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        const ssize_t size = call(nullptr, 0);
        if (size < 0)
            return std::nullopt;
        std::string bytes(static_cast<size_t>(size), '\0');
        const ssize_t read = call(bytes.data(), bytes.size());
        if (read >= 0) {
            bytes.resize(static_cast<size_t>(read));
            return bytes;
        }
        if (errno != ERANGE) // else it grew in between: ask again
            return std::nullopt;
    }
    return std::nullopt;
}

// The names of the file's extended attributes: none on a file system
// without them, nullopt when they cannot be listed.
std::optional<std::vector<std::string>> attributeNames(const std::filesystem::path& file) {
    const std::optional<std::string> list =
        readSized([&](char* into, size_t size) { return ::listxattr(file.c_str(), into, size); });
    if (!list)
        return errno == ENOTSUP ? std::optional(std::vector<std::string>{}) : std::nullopt;
    std::vector<std::string> names;
    for (size_t at = 0; at < list->size();) {
        const size_t end = std::min(list->find('\0', at), list->size());
        names.emplace_back(*list, at, end - at);
        at = end + 1;
    }
    return names;
}

// The superuser may give any owner and group, another user only a group of
// its own; otherwise the file stays the saver's.
void keepOwnerOf(int fd, const struct stat& replaced) {
    if (::fchown(fd, replaced.st_uid, replaced.st_gid) != 0)
        (void)::fchown(fd, static_cast<uid_t>(-1), replaced.st_gid);
}

} // namespace

int keepAccessOf(int fd, const std::filesystem::path& replaced, const struct stat& replacedInfo) {
    // First: a change of owner clears the set-user and set-group bits and a
    // file's capabilities.
    keepOwnerOf(fd, replacedInfo);
    // A new file takes its folder's default access list; the replacement
    // is to have the old file's, or none.
    const bool inheritedListGone = ::fremovexattr(fd, kAccessList) == 0 || errno == ENODATA || errno == ENOTSUP;
    const std::optional<std::vector<std::string>> names = attributeNames(replaced);
    bool oldListKnown = names.has_value();
    std::optional<std::string> oldList;
    for (const std::string& name : names.value_or(std::vector<std::string>{})) {
        const std::optional<std::string> value =
            readSized([&](char* into, size_t size) { return ::getxattr(replaced.c_str(), name.c_str(), into, size); });
        if (name == kAccessList) {
            oldList = value;
            oldListKnown = value || errno == ENODATA;
        } else if (value) {
            // Set while the new file is still the saver's to write: one
            // this process may not set is left off.
            (void)::fsetxattr(fd, name.c_str(), value->data(), value->size(), 0);
        }
    }
    // The permission bits before the list: setting them sets its mask.
    const mode_t mode = replacedInfo.st_mode & 07777;
    if (::fchmod(fd, mode) != 0)
        return errno;
    const bool listKept =
        oldListKnown &&
        (oldList ? ::fsetxattr(fd, kAccessList, oldList->data(), oldList->size(), 0) == 0 : inheritedListGone);
    if (listKept)
        return 0;
    // The new file has no list, or still the one it took from its folder,
    // whose mask its group bits are. Narrowed to what the old list gave the
    // owning group, or to nothing where that is unknown, they grant no one
    // more than before.
    const std::string_view grantedBefore = oldList && inheritedListGone ? *oldList : std::string_view();
    return ::fchmod(fd, modeGrantingNoMoreThan(mode, grantedBefore)) == 0 ? 0 : errno;
}

mode_t modeGrantingNoMoreThan(mode_t mode, std::string_view accessList) {
    mode_t owningGroup = 0;
    if (accessList.size() >= kHeaderSize && (accessList.size() - kHeaderSize) % kEntrySize == 0 &&
        littleEndian(accessList, 0, 4) == kAccessListVersion)
        for (size_t at = kHeaderSize; at < accessList.size(); at += kEntrySize)
            if (littleEndian(accessList, at, 2) == kOwningGroupTag)
                owningGroup = littleEndian(accessList, at + 2, 2) & 07;
    return (mode & ~mode_t(S_IRWXG)) | (mode & S_IRWXG & (owningGroup << 3));
}

} // namespace platform
