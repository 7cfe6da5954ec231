/*
 * Runs the callables it is handed one at a time on a single worker thread, in the order they came.
 * Handing one over queues it under the mutex and wakes the worker, which is started by the first.
 * The queue and both flags are touched only under that mutex, while the callables run outside it.
 */
#include "platform/BackgroundRelease.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace platform {
namespace {

class Releaser {
public:
    ~Releaser() {
        {
            const std::lock_guard lock(mutex_);
            ending_ = true;
        }
        handed_.notify_all();
        if (thread_.joinable())
            thread_.join();
    }

    void hand(std::function<void()> release) {
        {
            const std::lock_guard lock(mutex_);
            waiting_.push_back(std::move(release));
            if (!thread_.joinable())
                thread_ = std::thread([this] { run(); });
        }
        handed_.notify_all();
    }

    void waitUntilIdle() {
        std::unique_lock lock(mutex_);
        // An empty queue is not enough: the last release may have been taken out and still be
        // running.
        idle_.wait(lock, [this] { return waiting_.empty() && !running_; });
    }

private:
    void run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            handed_.wait(lock, [this] { return ending_ || !waiting_.empty(); });
            // Ending alone does not stop the loop; releases still queued run before the
            // destructor's join returns.
            if (waiting_.empty())
                return;
            std::function<void()> release = std::move(waiting_.front());
            waiting_.pop_front();
            running_ = true;
            lock.unlock();
            release();
            release = nullptr; // what the release captured goes here too, off the lock
            lock.lock();
            // Cleared only once the captures are gone, so whoever waits for idle finds them freed.
            running_ = false;
            if (waiting_.empty())
                idle_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable handed_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> waiting_;
    bool running_ = false;
    bool ending_ = false;
    std::thread thread_;
};

Releaser& releaser() {
    static Releaser instance;
    return instance;
}

} // namespace

void ReleaseInBackground(std::function<void()> release) { releaser().hand(std::move(release)); }

void WaitForBackgroundReleases() { releaser().waitUntilIdle(); }

} // namespace platform
