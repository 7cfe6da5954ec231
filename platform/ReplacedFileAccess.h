#pragma once

#include <filesystem>
#include <string_view>
#include <sys/stat.h>

namespace platform {

// Gives a new file, open at fd, the access of the file at `replaced` that it
// is about to be renamed over (`replacedInfo` being that file's stat): its
// owner and group as far as this process may give them (the superuser any,
// another user a group of its own), its permission bits, its access list and
// its other extended attributes. An access list the new file took from its
// folder goes. An attribute this process may not set (a security.* one as
// another user) is left off. Where the access list cannot be carried over,
// the new file keeps only permission bits that grant no one more than the
// old file did (modeGrantingNoMoreThan). 0, or the error number when the
// permission bits cannot be set.
int keepAccessOf(int fd, const std::filesystem::path& replaced, const struct stat& replacedInfo);

// Permission bits for a file without an access list that grant no one more
// than a file with `mode` and the access list `accessList` (the value of its
// system.posix_acl_access attribute) did. Under a list the group bits of the
// mode are the list's mask, not what the owning group may do: without the
// list they would give the group all the mask allows, so they are narrowed
// to the list's entry for the owning group. Named users and groups lose
// their access. A list that cannot be read (empty, damaged) leaves the group
// nothing.
mode_t modeGrantingNoMoreThan(mode_t mode, std::string_view accessList);

} // namespace platform
