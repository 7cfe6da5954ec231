/*
 * Registers the built image server by running the build's registration tool as a child process,
 * then opens a connection through the registry folder it wrote to. Each step that fails adds a
 * test failure and answers false, which the connecting function turns into nullptr.
 */
#include "testsupport/BuiltImageServer.h"

#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace testsupport {

bool registerBuiltImageServer(const std::filesystem::path& registryFolder) {
    const char* bin = std::getenv("TESSELO_BUILD_BIN");
    if (!bin) {
        ADD_FAILURE() << "TESSELO_BUILD_BIN is not set: run the tests with ctest";
        return false;
    }
    std::string tool = (std::filesystem::path(bin) / "lumexa-register").string();
    std::string library = (std::filesystem::path(bin) / "liblumexa.so").string();
    if (!std::filesystem::exists(library)) {
        ADD_FAILURE() << "no built image server at " << library;
        return false;
    }
    // The tool registers into $TESSELO_REGISTRY_DIR.
    std::string registry = "TESSELO_REGISTRY_DIR=" + registryFolder.string();
    // Holds borrowed pointers only: the strings belong to this process's environment and to
    // registry, which must live until the spawn.
    std::vector<char*> environment;
    // An inherited setting is left out, so the child sees one value for the folder; 21 is the
    // length of the name with its equals sign.
    for (char** entry = environ; *entry; ++entry)
        if (std::strncmp(*entry, "TESSELO_REGISTRY_DIR=", 21) != 0)
            environment.push_back(*entry);
    environment.push_back(registry.data());
    environment.push_back(nullptr);
    char* argv[] = {tool.data(), library.data(), nullptr};
    pid_t pid = 0;
    if (const int error = posix_spawn(&pid, tool.c_str(), nullptr, nullptr, argv, environment.data()); error != 0) {
        ADD_FAILURE() << "cannot start " << tool << ": " << std::strerror(error);
        return false;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A tool ended by a signal counts as failed too, as it has no exit code.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        ADD_FAILURE() << tool << " failed to register " << library;
        return false;
    }
    return true;
}

std::shared_ptr<core::ImageServerConnection> builtImageServer(const std::filesystem::path& registryFolder) {
    if (!registerBuiltImageServer(registryFolder))
        return nullptr;
    return std::make_shared<core::LumexaConnection>(platform::Registry(registryFolder));
}

} // namespace testsupport
