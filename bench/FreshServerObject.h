#pragma once

// The image server as the program calls it: the program's own connection,
// a new server object for every call, its library the one the build put
// beside the benchmark program, taken as the program takes the one beside
// it (core::UseImageServerInFolder, which app/ImageServerRegistration's
// ProgramImageServer uses at start).

#include "core/services/ImageServer.h"

#include <filesystem>
#include <stdexcept>

namespace bench {

// Makes this process's server objects those of the library beside it, for
// the whole run.
inline void useBuiltImageServer() {
    static const platform::ProcessServerRegistration own =
        core::UseImageServerInFolder(std::filesystem::read_symlink("/proc/self/exe").parent_path());
}

// The server as the program's pages and commands get it (modMain's
// ImageServers::perCall): a new object for every call.
inline core::ImageServer programImageServer() {
    useBuiltImageServer();
    return core::ImageServer();
}

// The value of a server call the benchmark cannot go on without; a call
// that did not end done ends the run with why.
template <class T>
T doneValue(platform::Outcome<T> outcome) {
    if (!outcome)
        throw std::runtime_error("the image server's call " + (outcome.IsCancelled() ? std::string("was cancelled")
                                                                                     : "failed: " + outcome.Reason()));
    return std::move(*outcome);
}

} // namespace bench
