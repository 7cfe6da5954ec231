#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <optional>
#include <signal.h>
#include <string>
#include <sys/resource.h>
#include <sys/types.h>
#include <thread>
#include <utility>
#include <vector>

// What can stand in the way of a file the program writes, made for the tests
// of every way it writes one: what is there must stay as it was, the write
// must neither hang nor go elsewhere, and the reason must be said.
enum class Obstacle {
    // An old file on a disk that takes no more bytes: the process may write
    // no file past its first few bytes (a file-size limit: the kernel
    // refuses every write past it as a full disk refuses one, on every path
    // of the process, Qt's and the image server's writes too).
    FullDisk,
    // A FIFO with no reader at the file's name; opening it to write would
    // wait for ever.
    Fifo,
    // A link to a character device (one of the test's own as the
    // superuser, else /dev/null, which takes any bytes without a word).
    Device,
    // An old file, writable, in a folder that takes no new file (as the
    // superuser too: the command runs with another user's rights).
    ReadOnlyFolder,
    // A folder at the file's name.
    Folder,
};

inline constexpr Obstacle AllObstacles[] = {Obstacle::FullDisk, Obstacle::Fifo, Obstacle::Device,
                                            Obstacle::ReadOnlyFolder, Obstacle::Folder};

std::string obstacleName(Obstacle obstacle);

// The obstacle made at a path (its folder is made too) for one command.
// While a Blocking scope lives, the obstacle holds for the whole process;
// intact() then tells whether what was there is as it was.
class ObstacleAt {
public:
    // What an old file holds before the command.
    static constexpr const char* OldBytes = "the old file, which must stay whole\n";

    ObstacleAt(Obstacle obstacle, std::filesystem::path path);
    ~ObstacleAt();
    ObstacleAt(const ObstacleAt&) = delete;
    ObstacleAt& operator=(const ObstacleAt&) = delete;

    // Holds the obstacle while it lives: the file-size limit, or another
    // user's rights for the read-only folder.
    class Blocking {
    public:
        explicit Blocking(ObstacleAt& obstacle);
        ~Blocking();
        Blocking(const Blocking&) = delete;
        Blocking& operator=(const Blocking&) = delete;

    private:
        ObstacleAt& obstacle_;
        std::optional<rlimit> sizeLimit_;
        struct sigaction fileSizeSignal_ {};
        bool otherUser_ = false;
        // Folders above the path this test's other user could not pass,
        // with their modes.
        std::vector<std::pair<std::filesystem::path, mode_t>> opened_;
    };

    Obstacle kind() const { return obstacle_; }
    const std::filesystem::path& path() const { return path_; }
    // What a write refused by the obstacle says: the system's reason, or
    // "Not a regular file".
    std::string reason() const;
    // Whether what stood at the path stands there as it was: the old file
    // whole, the FIFO a FIFO no one opened, the link to the device, the
    // folder.
    testing::AssertionResult intact() const;

private:
    void watchFifo();
    void stopWatchingFifo();

    Obstacle obstacle_;
    std::filesystem::path path_;
    std::filesystem::path device_;
    // The reason a new file in the read-only folder is refused, found while
    // blocking.
    std::string folderReason_;
    // The FIFO's watcher: opens the FIFO to read, so that a writer who opens
    // it is not kept waiting (and is seen), and reads what it writes.
    std::thread watcher_;
    // The FIFO itself (O_PATH), through which the watcher is woken.
    int fifoHandle_ = -1;
    std::atomic<bool> watching_ = true;
    std::atomic<bool> stopping_ = false;
    std::atomic<bool> openedByWriter_ = false;
};
