/*
 * Builds on disk the thing that gets in the way of a write, makes it bite for the whole process
 * for a while, and afterwards judges whether it survived. The constructor puts the old file, FIFO,
 * link or folder at the path; a Blocking scope then changes the process's file-size limit or
 * effective user, and its destructor takes that back. The words for a read-only folder are learned
 * inside that scope and kept in the ObstacleAt, so reason() has them only once a Blocking has been
 * made. For a FIFO, a thread runs from construction to destruction and shares atomic flags with
 * the methods.
 */
#include "OutputObstacles.h"

#include "platform/Files.h"
#include "testsupport/SpecialFiles.h"
#include "testsupport/TempDir.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The most a process may write into a file on the full disk.
constexpr rlim_t FullDiskBytes = 16;
// The user the superuser runs a command as to meet a read-only folder.
constexpr uid_t OtherUser = 65534;
// What lets any user pass through a folder.
constexpr mode_t Passing = S_IXGRP | S_IXOTH;

// The condition passed in should be the system call itself, since errno is read here right after
// it. In a chain joined by && the first failure stops the rest, so errno is still that call's.
void require(bool done, const std::string& what) {
    if (!done)
        throw std::runtime_error(what + ": " + std::strerror(errno));
}

} // namespace

std::string obstacleName(Obstacle obstacle) {
    switch (obstacle) {
    case Obstacle::FullDisk: return "a full disk";
    case Obstacle::Fifo: return "a FIFO";
    case Obstacle::Device: return "a device";
    case Obstacle::ReadOnlyFolder: return "a read-only folder";
    case Obstacle::Folder: return "a folder in place of the file";
    }
    return "?";
}

ObstacleAt::ObstacleAt(Obstacle obstacle, fs::path path) : obstacle_(obstacle), path_(std::move(path)) {
    // Taken from the member, as the parameter has been moved from.
    const fs::path folder = path_.parent_path();
    fs::create_directories(folder);
    switch (obstacle_) {
    case Obstacle::FullDisk: testsupport::writeFile(path_, OldBytes); break;
    case Obstacle::Fifo:
        require(::mkfifo(path_.c_str(), 0600) == 0, "mkfifo");
        watchFifo();
        break;
    case Obstacle::Device:
        device_ = folder / "null-device";
        if (::mknod(device_.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) // /dev/null's numbers
            device_ = "/dev/null";
        // device_ holds whichever target was used, because intact() compares the link with it.
        fs::create_symlink(device_, path_);
        break;
    case Obstacle::ReadOnlyFolder:
        testsupport::writeFile(path_, OldBytes);
        // The file stays writable by anyone, so only making, renaming or removing a name in the
        // folder is refused.
        require(::chmod(path_.c_str(), 0666) == 0 && ::chmod(folder.c_str(), 0555) == 0, "chmod");
        break;
    case Obstacle::Folder: fs::create_directory(path_); break;
    }
}

ObstacleAt::~ObstacleAt() {
    // The thread uses this object's members and must be joined before they go; destroying a
    // joinable std::thread ends the program.
    stopWatchingFifo();
    if (obstacle_ == Obstacle::ReadOnlyFolder)
        ::chmod(path_.parent_path().c_str(), 0755);
}

void ObstacleAt::watchFifo() {
    // O_PATH makes this neither a reader nor a writer, so it returns at once and wakes nobody.
    fifoHandle_ = ::open(path_.c_str(), O_PATH | O_CLOEXEC);
    require(fifoHandle_ >= 0, "open the FIFO");
    watcher_ = std::thread([this] {
        while (!stopping_) {
            // Blocks until some writer opens the FIFO.
            const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) {
                if (errno == EINTR)
                    continue;
                break;
            }
            // The opens that stopWatchingFifo() makes come after stopping_ is set, so they are not
            // counted as the command's.
            if (!stopping_)
                openedByWriter_ = true;
            char buffer[4096];
            // Drains until the last writer closes, so a writer does not stall on a full pipe.
            while (::read(fd, buffer, sizeof buffer) > 0) {
            }
            ::close(fd);
        }
        watching_ = false;
    });
}

void ObstacleAt::stopWatchingFifo() {
    if (!watcher_.joinable())
        return;
    stopping_ = true;
    // The watcher waits in its open for a writer: one that writes nothing
    // comes, through the FIFO itself, whatever now stands at its name.
    const std::string fifo = "/proc/self/fd/" + std::to_string(fifoHandle_);
    while (watching_) {
        // With O_NONBLOCK this fails at once while the watcher is between two opens, hence the
        // retry after a millisecond until watching_ turns false.
        const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0)
            ::close(fd);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    watcher_.join();
    ::close(fifoHandle_);
}

ObstacleAt::Blocking::Blocking(ObstacleAt& obstacle) : obstacle_(obstacle) {
    if (obstacle.obstacle_ == Obstacle::FullDisk) {
        rlimit limit{};
        require(::getrlimit(RLIMIT_FSIZE, &limit) == 0, "getrlimit");
        sizeLimit_ = limit;
        // A write past the limit fails with EFBIG instead of ending the process.
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        ::sigaction(SIGXFSZ, &ignore, &fileSizeSignal_);
        // Only the soft limit drops, so it can be raised again without privilege. A 100-byte write
        // to a new file stores 16 bytes, and the next write fails.
        limit.rlim_cur = FullDiskBytes;
        require(::setrlimit(RLIMIT_FSIZE, &limit) == 0, "setrlimit");
    }
    if (obstacle.obstacle_ == Obstacle::ReadOnlyFolder) {
        const fs::path folder = obstacle.path_.parent_path();
        if (::geteuid() == 0) {
            // The other user (in the superuser's groups still) must reach the
            // folder through this test's own.
            for (fs::path above = folder.parent_path(); above != above.root_path(); above = above.parent_path()) {
                struct stat info {};
                // A root-owned folder of mode 0700 becomes 0711, and 0700 is remembered.
                if (::stat(above.c_str(), &info) == 0 && info.st_uid == 0 && (info.st_mode & Passing) != Passing &&
                    ::chmod(above.c_str(), (info.st_mode & 07777) | Passing) == 0)
                    opened_.push_back({above, info.st_mode & 07777});
            }
            // Comes after the chmods, which need the superuser's rights.
            require(::seteuid(OtherUser) == 0, "seteuid");
            otherUser_ = true;
        }
        const fs::path probe = folder / "probe";
        const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        // A real attempt, made with the rights the command will have, gives the system's own
        // words.
        obstacle.folderReason_ = fd < 0 ? std::strerror(errno) : "";
        if (fd >= 0) {
            ::close(fd);
            ::unlink(probe.c_str());
        }
    }
}

ObstacleAt::Blocking::~Blocking() {
    // The limit is lifted before the signal's old handling returns, so no write meets the limit
    // with the signal active.
    if (sizeLimit_) {
        ::setrlimit(RLIMIT_FSIZE, &*sizeLimit_);
        ::sigaction(SIGXFSZ, &fileSizeSignal_, nullptr);
    }
    // Root's rights must be back before the modes below can be restored.
    if (otherUser_)
        (void)::seteuid(0);
    for (const auto& [above, mode] : opened_)
        ::chmod(above.c_str(), mode);
}

std::string ObstacleAt::reason() const {
    switch (obstacle_) {
    case Obstacle::FullDisk: return std::strerror(EFBIG);
    case Obstacle::ReadOnlyFolder: return folderReason_;
    default: return std::string(platform::kNotRegularFile);
    }
}

testing::AssertionResult ObstacleAt::intact() const {
    std::error_code error;
    switch (obstacle_) {
    case Obstacle::FullDisk:
    case Obstacle::ReadOnlyFolder:
        if (testsupport::fileType(path_) != S_IFREG || testsupport::readFile(path_) != OldBytes)
            return testing::AssertionFailure() << "the old file is no longer whole";
        break;
    case Obstacle::Fifo:
        if (testsupport::fileType(path_) != S_IFIFO)
            return testing::AssertionFailure() << "the FIFO was replaced";
        // Opening is enough to fail, even if nothing was written.
        if (openedByWriter_)
            return testing::AssertionFailure() << "the FIFO was opened to write";
        break;
    case Obstacle::Device:
        if (!fs::is_symlink(path_) || fs::read_symlink(path_, error) != device_ ||
            testsupport::fileType(device_) != S_IFCHR)
            return testing::AssertionFailure() << "the link to the device or the device was replaced";
        break;
    case Obstacle::Folder:
        // is_empty returns false on an error, so a folder that cannot be read fails too.
        if (testsupport::fileType(path_) != S_IFDIR || !fs::is_empty(path_, error))
            return testing::AssertionFailure() << "the folder was replaced or written into";
        break;
    }
    return testing::AssertionSuccess();
}
