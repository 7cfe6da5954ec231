// The server's private temporary folders that killed processes leave are
// removed when a server next starts, and nothing else is: not a live
// server's folder, not a look-alike without the server's mark, not a file
// named like a folder, not another user's folder.
#include "imageserver/tests/LumexaFixture.h"

#include "testsupport/TempDir.h"

#include <csignal>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

using namespace lumexatest;

namespace {

namespace fs = std::filesystem;

std::set<fs::path> serverFolders(const fs::path& parent) {
    std::set<fs::path> folders;
    for (const auto& entry : fs::directory_iterator(parent))
        if (entry.path().filename().string().starts_with("lumexa-"))
            folders.insert(entry.path());
    return folders;
}

// A server started in a child process with `parent` as its temporary
// folder (a fresh copy of the library loaded there, so that it sets up
// anew), once its folder is made. The child then dies by SIGKILL, leaving
// the folder behind, or waits to be killed.
pid_t startServer(const fs::path& parent, const fs::path& library, bool staysAlive) {
    int ready[2];
    if (pipe(ready) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(ready[0]);
        setenv("TMPDIR", parent.c_str(), 1);
        const bool loaded = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL) != nullptr;
        const char answer = loaded ? 'y' : 'n';
        (void)!write(ready[1], &answer, 1);
        if (staysAlive)
            for (;;)
                pause();
        raise(SIGKILL);
    }
    close(ready[1]);
    char answer = 'n';
    (void)!read(ready[0], &answer, 1);
    close(ready[0]);
    EXPECT_EQ(answer, 'y');
    return child;
}

void kill(pid_t child) {
    ::kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}

} // namespace

TEST(LumexaLeftBehindFolders, AServerRemovesWhatDeadServersLeftAndNothingElse) {
    testsupport::TempDir libraries;
    testsupport::TempDir dir;
    const fs::path parent = dir.path();
    int copies = 0;
    const auto freshLibrary = [&] {
        const fs::path copy = libraries.path() / ("liblumexa-" + std::to_string(++copies) + ".so");
        fs::copy_file(installedServer().library, copy);
        return copy;
    };

    const pid_t dead = startServer(parent, freshLibrary(), false);
    waitpid(dead, nullptr, 0);
    const std::set<fs::path> left = serverFolders(parent);
    ASSERT_EQ(left.size(), 1u);
    const fs::path deadFolder = *left.begin();
    ASSERT_TRUE(fs::exists(deadFolder / "owner.lock"));

    // What the program did not make, or makes no longer.
    const fs::path lookAlike = parent / "lumexa-abc123";
    fs::create_directory(lookAlike);
    testsupport::writeFile(lookAlike / "picture.cache", "pixels");
    const fs::path file = parent / "lumexa-def456";
    testsupport::writeFile(file, "a file");
    std::optional<fs::path> othersFolder;
    if (geteuid() == 0) { // only the superuser can make a folder of another user's
        othersFolder = parent / "lumexa-jkl012";
        fs::copy(deadFolder, *othersFolder, fs::copy_options::recursive);
        ASSERT_EQ(chown(othersFolder->c_str(), 65534, 65534), 0);
        ASSERT_EQ(chown((*othersFolder / "owner.lock").c_str(), 65534, 65534), 0);
    }

    const pid_t live = startServer(parent, freshLibrary(), true);
    EXPECT_FALSE(fs::exists(deadFolder));
    std::set<fs::path> liveFolders = serverFolders(parent);
    for (const fs::path& kept : {lookAlike, file})
        liveFolders.erase(kept);
    if (othersFolder)
        liveFolders.erase(*othersFolder);
    ASSERT_EQ(liveFolders.size(), 1u);
    const fs::path liveFolder = *liveFolders.begin();

    // Another server starts while the first lives, and is killed.
    kill(startServer(parent, freshLibrary(), false));
    EXPECT_TRUE(fs::exists(liveFolder / "owner.lock"));
    EXPECT_TRUE(fs::exists(lookAlike / "picture.cache"));
    EXPECT_TRUE(fs::is_regular_file(file));
    if (othersFolder) {
        EXPECT_TRUE(fs::exists(*othersFolder / "owner.lock"));
    }

    // Once the first is killed too, the next start removes both.
    kill(live);
    kill(startServer(parent, freshLibrary(), true));
    EXPECT_FALSE(fs::exists(liveFolder));
    EXPECT_EQ(serverFolders(parent).size(), 3u + (othersFolder ? 1u : 0u)); // the kept ones and the last server's
}
