#include "imageserver/LeftBehindWork.h"

#include "imageserver/CancelMonitor.h"
#include "imageserver/clsLumexa.h"

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

namespace lumexa {

namespace {

// How often the calling thread looks at its caller's flag: well within the
// tenth of a second a stop may take.
constexpr std::chrono::milliseconds kLookEvery{10};

// The work still running, which runs the library's and ImageMagick's code:
// each holds a lock on the library, so that it is not unloaded under it,
// and the process's end waits for it.
class RunningWork {
public:
    ~RunningWork() {
        std::unique_lock lock(mutex_);
        ended_.wait(lock, [this] { return running_ == 0; });
    }
    void begin() {
        lumexaModule().lock();
        const std::lock_guard lock(mutex_);
        ++running_;
    }
    void end() {
        lumexaModule().unlock();
        // (Told under the lock: the waiter may destroy this object as soon
        // as it sees none running.)
        const std::lock_guard lock(mutex_);
        --running_;
        ended_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable ended_;
    int running_ = 0;
};

RunningWork& runningWork() {
    static RunningWork work;
    return work;
}

} // namespace

void runLeavingBehindOnStop(std::function<void()> work) {
    stopIfRequested();
    std::packaged_task<void()> task(std::move(work));
    std::future<void> done = task.get_future();
    RunningWork& running = runningWork();
    running.begin();
    try {
        std::thread([task = std::move(task), &running]() mutable {
            task();
            running.end();
        }).detach();
    } catch (...) {
        running.end();
        throw;
    }
    while (done.wait_for(kLookEvery) != std::future_status::ready)
        stopIfRequested();
    done.get();
}

} // namespace lumexa
