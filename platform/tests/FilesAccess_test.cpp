/*
 * Sets up files with real permission bits, access lists and extended attributes, saves over them
 * with platform::writeFileAtomically and reads back what access is left. Lists are built in memory
 * in the kernel's byte form, and the last test feeds such bytes straight to
 * platform::modeGrantingNoMoreThan, with no file involved. Steps that need another user's identity
 * or a mount of their own run in a forked child, whose exit code carries the verdict back. What
 * the machine refuses to set up is reported as skipped rather than failed.
 */
#include "platform/Files.h"
#include "platform/ReplacedFileAccess.h"
#include "platform/tests/FilesTestSupport.h"

#include "testsupport/TempDir.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <grp.h>
#include <gtest/gtest.h>
#include <initializer_list>
#include <map>
#include <optional>
#include <sched.h>
#include <sstream>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

using filestests::exitCodeOf;
using filestests::modeOf;
using testsupport::readFile;
using testsupport::TempDir;
namespace fs = std::filesystem;

namespace {

// Serves both as the user named in the lists and as the user and group that savedByOtherUser
// changes to.
constexpr uid_t OtherUser = 65534;
constexpr const char* AccessList = "system.posix_acl_access";
constexpr const char* FolderDefault = "system.posix_acl_default";

// An access list in the kernel's form (as getfacl would show it: the tag,
// the user or group, the permissions).
enum Tag : uint16_t { OwnerEntry = 0x01, UserEntry = 0x02, GroupEntry = 0x04, MaskEntry = 0x10, OthersEntry = 0x20 };
struct Entry {
    Tag tag;
    uint16_t permissions;
    // All ones is the kernel's mark for an entry that names no one; only UserEntry lines give an
    // id here.
    uint32_t id = 0xFFFFFFFF;
};

// Packs a 4-byte version, then 8 bytes for each entry, so the five entries of NamedUserWithMask
// make 4 + 5 * 8 = 44 bytes. Nothing is sorted here: the caller must give the entries in the order
// the kernel accepts.
std::string accessList(std::initializer_list<Entry> entries, uint32_t version = 2) {
    std::string bytes;
    // Lowest byte first whatever the host's order: put(0x0102, 2) appends 02, then 01.
    const auto put = [&](uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes += static_cast<char>(value >> (8 * i) & 0xFF);
    };
    put(version, 4);
    for (const Entry& entry : entries) {
        put(entry.tag, 2);
        put(entry.permissions, 2);
        put(entry.id, 4);
    }
    return bytes;
}

// user::rw-, user:nobody:rw-, group::r--, mask::rw-, other::---
const std::string NamedUserWithMask =
    accessList({{OwnerEntry, 6}, {UserEntry, 6, OtherUser}, {GroupEntry, 4}, {MaskEntry, 6}, {OthersEntry, 0}});

// nullopt means the attribute could not be read, an empty string that it is there without bytes.
// The case with user.empty depends on that difference.
std::optional<std::string> attribute(const fs::path& file, const std::string& name) {
    // Linux allows no value above 64 KiB, so the read cannot fail for want of room.
    std::string value(64 * 1024, '\0');
    const ssize_t size = ::getxattr(file.c_str(), name.c_str(), value.data(), value.size());
    if (size < 0)
        return std::nullopt;
    value.resize(static_cast<size_t>(size));
    return value;
}

// Saves the file in the folder as another user, in a process of its own.
bool savedByOtherUser(const fs::path& folder, const std::string& name) {
    const pid_t child = ::fork();
    if (child == 0) {
        // The order matters. The folder is entered first, so the save can use a bare name even
        // where the other user may not pass through the parent folders. Groups are dropped before
        // the user, since after setuid the process may no longer change them.
        const bool saved = ::chdir(folder.c_str()) == 0 && ::setgroups(0, nullptr) == 0 && ::setgid(OtherUser) == 0 &&
                           ::setuid(OtherUser) == 0 && platform::writeFileAtomically(name, "new");
        ::_exit(saved ? 0 : 1);
    }
    return exitCodeOf(child) == 0;
}

} // namespace

// A save gives the new file the replaced one's access: its permission bits,
// its access list (which the bits alone would widen: the mask's rw- would
// become the owning group's and the named user would lose access) and its
// extended attributes, not the folder's default list. Another user saving
// keeps all but the attributes only the superuser may set.
TEST(FilesAccess, AReplacedFileKeepsItsAccessListAndExtendedAttributes) {
    // list goes on the target and folderDefault on its folder before the save. A case without a
    // list also demands that none is there afterwards. Names in leftOff are set like the other
    // attributes but must be gone after the save.
    const struct {
        const char* what;
        mode_t mode;
        std::optional<std::string> list;
        std::optional<std::string> folderDefault;
        std::map<std::string, std::string> attributes;
        bool byOtherUser = false;
        std::vector<std::string> leftOff = {};
    } cases[] = {
        {"permission bits alone", 0640, {}, {}, {}},
        {"a named user and a mask", 0660, NamedUserWithMask, {}, {{"user.tag", "blue"}, {"user.empty", ""}}},
        {"no list, in a folder whose default list names a user",
         0640,
         {},
         accessList({{OwnerEntry, 7}, {UserEntry, 7, OtherUser}, {GroupEntry, 5}, {MaskEntry, 7}, {OthersEntry, 0}}),
         {}},
        {"a list and a folder's other default list",
         0660,
         NamedUserWithMask,
         accessList({{OwnerEntry, 7}, {UserEntry, 7, 4321}, {GroupEntry, 7}, {MaskEntry, 7}, {OthersEntry, 5}}),
         {}},
        {"saved by another user, who may set no security.* or trusted.* attribute",
         0660,
         NamedUserWithMask,
         {},
         {{"user.tag", "blue"}, {"security.tesselo", "label"}, {"trusted.tesselo", "mark"}},
         true,
         {"security.tesselo", "trusted.tesselo"}},
    };
    // Gathers the reasons of cases that could not be set up, so that one refusal does not stop the
    // cases after it.
    std::ostringstream skipped;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.byOtherUser && ::geteuid() != 0) {
            skipped << c.what << ": making another user's file takes the superuser; ";
            continue;
        }
        TempDir dir;
        const auto target = dir.path() / "doc.vjPort";
        testsupport::writeFile(target, "old");
        ASSERT_EQ(::chmod(target.c_str(), c.mode), 0);
        // The access list is set through the same call as the other attributes, so it joins them
        // in this copy; c.attributes stays without it for the comparison at the end.
        std::map<std::string, std::string> made = c.attributes;
        if (c.list)
            made[AccessList] = *c.list;
        std::string refused;
        for (const auto& [name, value] : made)
            if (::setxattr(target.c_str(), name.c_str(), value.data(), value.size(), 0) != 0)
                refused = name + " (" + std::strerror(errno) + ")";
        // Set once the target exists, so the target inherits nothing from it, while a file made in
        // the folder later, such as the writer's new one, would.
        if (c.folderDefault &&
            ::setxattr(dir.path().c_str(), FolderDefault, c.folderDefault->data(), c.folderDefault->size(), 0) != 0)
            refused = std::string(FolderDefault) + " (" + std::strerror(errno) + ")";
        if (!refused.empty()) {
            struct statfs where {};
            ::statfs(dir.path().c_str(), &where);
            skipped << c.what << ": the test's folder, on a file system of type 0x" << std::hex << where.f_type
                    << std::dec << ", takes no " << refused << "; ";
            continue;
        }
        // Setting a list rewrites the group bits from its mask, after the chmod above. Mask rw-
        // keeps 0660 as it is; a case whose mode and list disagree would stop here.
        ASSERT_EQ(modeOf(target), c.mode);

        if (c.byOtherUser) {
            // The folder changes hands too, because the save has to make and rename a file in it.
            ASSERT_EQ(::chown(dir.path().c_str(), OtherUser, OtherUser), 0);
            ASSERT_EQ(::chown(target.c_str(), OtherUser, OtherUser), 0);
            ASSERT_TRUE(savedByOtherUser(dir.path(), target.filename()));
        } else {
            ASSERT_TRUE(platform::writeFileAtomically(target, "new"));
        }
        EXPECT_EQ(readFile(target), "new");
        EXPECT_EQ(modeOf(target), c.mode);
        EXPECT_EQ(attribute(target, AccessList), c.list);
        for (const auto& [name, value] : c.attributes) {
            const bool leftOff = std::find(c.leftOff.begin(), c.leftOff.end(), name) != c.leftOff.end();
            EXPECT_EQ(attribute(target, name), leftOff ? std::nullopt : std::optional(value)) << name;
        }
    }
    if (!skipped.str().empty())
        GTEST_SKIP() << skipped.str();
}

// ramfs keeps no extended attributes: the writer's taking off of a folder's
// list and its copying find nothing to do, and the save goes ahead.
TEST(FilesAccess, OnAFileSystemWithoutExtendedAttributesASaveKeepsTheMode) {
    TempDir dir;
    // Kept apart from the child's 0 and 1, so a refused mount is not taken for a failed save.
    constexpr int CannotMount = 77;
    // The child answers by exit code alone: a failure gtest recorded there would never reach the
    // parent.
    const pid_t child = ::fork();
    if (child == 0) {
        // In a mount namespace of its own, so the mount goes with the process.
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tesselo-test", dir.path().c_str(), "ramfs", 0, nullptr) != 0)
            ::_exit(CannotMount);
        // Made after the mount, so it lies in the ramfs. Turning the mounts private beforehand
        // keeps the new one from spreading to the parent's namespace.
        const auto target = dir.path() / "doc.vjPort";
        testsupport::writeFile(target, "old");
        // The setxattr must fail: that proves the file system takes no attributes, without which
        // the rest would show nothing.
        const bool kept =
            ::chmod(target.c_str(), 0640) == 0 && ::setxattr(target.c_str(), "user.tag", "x", 1, 0) != 0 &&
            platform::writeFileAtomically(target, "new") && readFile(target) == "new" && modeOf(target) == 0640;
        ::_exit(kept ? 0 : 1);
    }
    const int exitCode = exitCodeOf(child);
    if (exitCode == CannotMount)
        GTEST_SKIP() << "no file system can be mounted here: that takes the superuser's rights in a mount namespace";
    EXPECT_EQ(exitCode, 0);
}

// Where the list cannot be carried over, the bits left grant no one more
// than the list did.
TEST(FilesAccess, BitsInPlaceOfAnAccessListGrantNoOneMore) {
    // For a file with a list, the group digit of mode is really the mask. narrowed is what may
    // remain once the list is gone.
    const struct {
        const char* what;
        mode_t mode;
        std::string list;
        mode_t narrowed;
    } cases[] = {
        {"the mask wider than the owning group's entry", 0660, NamedUserWithMask, 0640},
        {"the mask narrower", 0644, accessList({{OwnerEntry, 6}, {GroupEntry, 6}, {MaskEntry, 4}, {OthersEntry, 4}}),
         0644},
        {"set-group bit and others' bits", 02775,
         accessList({{OwnerEntry, 7}, {GroupEntry, 7}, {MaskEntry, 7}, {OthersEntry, 5}}), 02775},
        {"no list that could be read", 0664, "", 0604},
        {"a list cut short", 0664, NamedUserWithMask.substr(0, NamedUserWithMask.size() - 1), 0604},
        {"a list of another version", 0664,
         accessList({{OwnerEntry, 6}, {GroupEntry, 6}, {MaskEntry, 6}, {OthersEntry, 4}}, 1), 0604},
    };
    // In the first case the mask shows 6 but the owning group's entry is 4, so the digit becomes 6
    // & 4 = 4 and 0660 turns into 0640. A list that is empty, cut short or of version 1 tells
    // nothing about the group, whose digit falls to 0: 0664 gives 0604.
    for (const auto& c : cases)
        EXPECT_EQ(platform::modeGrantingNoMoreThan(c.mode, c.list), c.narrowed) << c.what;
}
