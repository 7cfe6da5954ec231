/*
 * Builds a private folder tree and points environment variables at it. The root is made before
 * TMPDIR changes, so it lies in the temporary folder the process was given, while later TempDirs
 * land in its tmp.
 */
#include "testsupport/TestEnvironment.h"

#include "testsupport/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace testsupport {

void isolateProcessEnvironment() {
    static std::unique_ptr<TempDir> root; // lives until the process exits
    root = std::make_unique<TempDir>();
    const auto base = root->path();
    const auto make = [&](const char* name) {
        auto dir = base / name;
        std::filesystem::create_directories(dir);
        return dir.string();
    };
    const std::string temp = make("tmp");
    setenv("TESSELO_REGISTRY_DIR", make("registry").c_str(), 1);
    setenv("XDG_CONFIG_HOME", make("config").c_str(), 1);
    const std::string runtime = make("runtime");
    // Replaces the mode so that group and others lose access, as XDG_RUNTIME_DIR must belong to
    // its user alone.
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    setenv("TMPDIR", temp.c_str(), 1);
    setenv("TEMP", temp.c_str(), 1);
    setenv("TMP", temp.c_str(), 1);
}

} // namespace testsupport
