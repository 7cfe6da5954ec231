/*
 * Runs the build's registration tool as a child process, with the registry folder handed over in
 * the child's environment, then returns a connection that reads that same folder. A missing
 * library, a failed start or an unsuccessful exit gives nullptr.
 */
#include "BuiltImageServer.h"

#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

std::shared_ptr<core::ImageServerConnection> builtImageServer(const std::filesystem::path& registryFolder) {
    const char* bin = std::getenv("TESSELO_BUILD_BIN");
    if (!bin || !std::filesystem::exists(std::filesystem::path(bin) / "liblumexa.so"))
        return nullptr;
    std::string tool = (std::filesystem::path(bin) / "lumexa-register").string();
    std::string library = (std::filesystem::path(bin) / "liblumexa.so").string();
    std::string registry = "TESSELO_REGISTRY_DIR=" + registryFolder.string();
    std::vector<char*> environment;
    // Any inherited entry is dropped first, as a name listed twice could leave the tool with the
    // old folder. The 21 characters compared include the equals sign.
    for (char** entry = environ; *entry; ++entry)
        if (std::strncmp(*entry, "TESSELO_REGISTRY_DIR=", 21) != 0)
            environment.push_back(*entry);
    environment.push_back(registry.data());
    environment.push_back(nullptr);
    char* argv[] = {tool.data(), library.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, tool.c_str(), nullptr, nullptr, argv, environment.data()) != 0)
        return nullptr;
    int status = 0;
    // The registration has to be finished before the connection looks it up.
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return nullptr;
    return std::make_shared<core::LumexaConnection>(platform::Registry(registryFolder));
}
