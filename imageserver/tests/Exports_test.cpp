// The library's dynamic symbol table: the three entry points and nothing
// else, so that no template instance or type information of the C++ library
// inside can bind to (or be bound by) the program that loads it.
#include "imageserver/tests/LumexaFixture.h"

#include <gtest/gtest.h>
#include <set>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// The names nm lists as defined in the library's dynamic symbol table,
// without version suffixes and without version-node entries (type "A").
std::set<std::string> definedDynamicSymbols(const std::filesystem::path& library) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        throw std::runtime_error("no pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::string program = "nm", dynamic = "-D", defined = "--defined-only", path = library.string();
    char* argv[] = {program.data(), dynamic.data(), defined.data(), path.data(), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "nm", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    std::string listing;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        listing.append(buffer, static_cast<size_t>(n));
    ::close(pipeEnds[0]);
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("nm failed on " + path);

    std::set<std::string> names;
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string address, type, name;
        if (!(fields >> address >> type >> name) || type == "A")
            continue;
        names.insert(name.substr(0, name.find('@')));
    }
    return names;
}

} // namespace

TEST(LumexaExports, TheLibraryDefinesOnlyItsThreeEntryPoints) {
    const auto library = lumexatest::installedServer().buildBin / "liblumexa.so";
    EXPECT_EQ(definedDynamicSymbols(library),
              (std::set<std::string>{"DllCanUnloadNow", "DllGetClassObject", "DllRegisterServer"}));
}
