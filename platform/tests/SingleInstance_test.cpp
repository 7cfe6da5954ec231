/*
 * Checks how copies of a program that share a folder settle which came first, and how a later one
 * asks it to come forward. The first holds its role while its object lives and receives requests
 * through a datagram socket in the folder; a second sends them there. A copy that cannot use the
 * folder runs unguarded. Several objects in one process stand in for several copies.
 */
#include "platform/SingleInstance.h"

#include "testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace fs = std::filesystem;
using platform::SingleInstance;
using Role = SingleInstance::Role;

namespace {

struct SingleInstanceTest : testing::Test {
    testsupport::TempDir dir;
    // Built from dir, so it must be declared after it. Nothing is created here: each test decides
    // what the instance finds at this path.
    fs::path folder = dir.path() / "instance";

    // Sends a datagram to the folder's socket as any local program could.
    void sendRaw(const std::string& bytes) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = (folder / "instance.socket").string();
        // Copies at most one byte less than the array holds; the zeroed address then ends the
        // path. A longer path would be cut short and name another socket.
        std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
        const int fd = ::socket(AF_UNIX, SOCK_DGRAM, 0);
        ASSERT_GE(fd, 0);
        EXPECT_EQ(::sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&address), sizeof(address)),
                  static_cast<ssize_t>(bytes.size()));
        ::close(fd);
    }

    // Reads the entry itself with lstat, so a link would show its own mode and not its target's.
    static mode_t modeOf(const fs::path& path) {
        struct stat status {};
        ::lstat(path.c_str(), &status);
        // Drops the file type bits, so a folder can be compared with 0700 directly.
        return status.st_mode & 07777;
    }
};

} // namespace

TEST_F(SingleInstanceTest, TheFirstStartHoldsTheLockUntilItEnds) {
    {
        SingleInstance first(folder);
        EXPECT_EQ(first.role(), Role::First) << first.problem();
        EXPECT_GE(first.requestDescriptor(), 0);
        EXPECT_EQ(modeOf(folder), 0700u);

        // Both objects live in this process, so the lock must also exclude a second holder within
        // one process, which a POSIX record lock would not do.
        SingleInstance second(folder);
        EXPECT_EQ(second.role(), Role::Second);
        EXPECT_EQ(second.requestDescriptor(), -1);
        EXPECT_FALSE(second.takeActivationRequests());
    }
    // The block above has destroyed the first holder, so the role is free again.
    SingleInstance next(folder);
    EXPECT_EQ(next.role(), Role::First);
    EXPECT_FALSE(next.requestActivation()); // only a second copy asks
}

TEST_F(SingleInstanceTest, ASecondStartAsksTheFirstToComeForward) {
    SingleInstance first(folder);
    SingleInstance second(folder);
    EXPECT_FALSE(first.takeActivationRequests()); // nothing asked yet
    EXPECT_TRUE(second.requestActivation());
    EXPECT_TRUE(second.requestActivation());
    EXPECT_TRUE(first.takeActivationRequests());
    EXPECT_FALSE(first.takeActivationRequests()); // both were taken at once
}

TEST_F(SingleInstanceTest, TheFirstCopyAcceptsNothingButTheActivationRequest) {
    SingleInstance first(folder);
    sendRaw("open /etc/passwd");
    // An empty datagram arrives with length 0 and must not pass for a request.
    sendRaw("");
    sendRaw(std::string(100000, 'x'));
    EXPECT_FALSE(first.takeActivationRequests());

    SingleInstance second(folder);
    // Queued ahead of the real request, so the first copy must read past it to find the one that
    // counts.
    sendRaw("open /etc/passwd");
    ASSERT_TRUE(second.requestActivation());
    EXPECT_TRUE(first.takeActivationRequests());
}

TEST_F(SingleInstanceTest, AnEarlierCopysSocketDoesNotStopTheNextFirstCopy) {
    fs::create_directory(folder);
    // Gives mode 0744, which the instance must narrow to 0700.
    fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
    // An ordinary file holds the socket's name; binding to a name that exists fails, so it has to
    // be cleared away first.
    std::ofstream(folder / "instance.socket") << "left behind";
    SingleInstance first(folder);
    EXPECT_EQ(first.role(), Role::First) << first.problem();
    EXPECT_EQ(modeOf(folder), 0700u); // rights of others removed
    SingleInstance second(folder);
    ASSERT_TRUE(second.requestActivation());
    EXPECT_TRUE(first.takeActivationRequests());
}

TEST_F(SingleInstanceTest, AFolderThatIsNotAPlainFolderLeavesTheCopyUnguarded) {
    fs::create_directory(dir.path() / "elsewhere");
    fs::create_directory_symlink(dir.path() / "elsewhere", folder);
    SingleInstance linked(folder);
    EXPECT_EQ(linked.role(), Role::Unguarded);
    EXPECT_NE(linked.problem(), "");
    // Nothing may be written through the link into the folder it points to.
    EXPECT_FALSE(fs::exists(dir.path() / "elsewhere" / "instance.lock"));

    const fs::path file = dir.path() / "file";
    std::ofstream(file) << "x";
    EXPECT_EQ(SingleInstance(file).role(), Role::Unguarded);
}

TEST(SingleInstanceFolder, LiesInTheUsersRuntimeFolder) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    ASSERT_NE(runtime, nullptr);
    EXPECT_EQ(platform::singleInstanceFolder(), fs::path(runtime) / "tesselo");
}
