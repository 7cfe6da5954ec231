#pragma once

#include <string>
#include <string_view>

// Where a caller's relative paths lead: the folder of the server's own
// library file. The server joins them to it itself; it never makes it the
// process's current folder, which every thread of the calling program
// shares.
namespace lumexa {

// The folder of the library's own file, ending in "/"; looked up until
// found, then kept for the life of the process. Empty while not found.
const std::string& serverFolder();

// The path as the server opens it: a relative one in the server's folder
// (in the process's current folder while that is unknown), any other as it
// is.
std::string inServerFolder(std::string_view path);

} // namespace lumexa
