#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

// A stop flag that sets itself once a deadline has passed, for work that
// reads a stop but knows no time: an image-server call that watches it
// (core::ImageServer::watching) ends part-way, cancelled, at the deadline.
// A thread of its own waits for the deadline; the flag's end ends it.
class DeadlineStop {
public:
    explicit DeadlineStop(std::chrono::steady_clock::time_point deadline);
    ~DeadlineStop();
    DeadlineStop(const DeadlineStop&) = delete;
    DeadlineStop& operator=(const DeadlineStop&) = delete;

    const std::atomic<bool>& flag() const { return stop_; }

private:
    std::atomic<bool> stop_{false};
    std::mutex lock_;
    std::condition_variable ended_;
    bool ending_ = false;
    std::thread timer_;
};
