#include "imageserver/LeftBehindWork.h"

#include "imageserver/CancelMonitor.h"
#include "imageserver/clsLumexa.h"

#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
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
    if (!cancellable()) {
        // No caller can stop the call, and the work takes far less than the
        // call's deadline: it runs here, on this thread's warm heap and with
        // its ImageMagick threads, where a new thread cost up to a third of
        // a photo's GIF encoding.
        work();
        return;
    }
    // How the work ended, told to the caller only once the work has let go
    // of what it holds: a picture the caller goes on with is then its alone
    // (a picture still shared would be copied whole at its next change).
    struct Outcome {
        std::mutex mutex;
        std::condition_variable ended;
        bool done = false;
        std::exception_ptr error;
    };
    const auto outcome = std::make_shared<Outcome>();
    RunningWork& running = runningWork();
    running.begin();
    try {
        std::thread([work = std::move(work), outcome, &running]() mutable {
            std::exception_ptr error;
            try {
                work();
            } catch (...) {
                error = std::current_exception();
            }
            work = nullptr;
            {
                const std::lock_guard lock(outcome->mutex);
                outcome->done = true;
                outcome->error = error;
            }
            outcome->ended.notify_all();
            running.end();
        }).detach();
    } catch (...) {
        running.end();
        throw;
    }
    std::unique_lock lock(outcome->mutex);
    while (!outcome->ended.wait_for(lock, kLookEvery, [&] { return outcome->done; })) {
        lock.unlock();
        stopIfRequested();
        lock.lock();
    }
    if (outcome->error)
        std::rethrow_exception(outcome->error);
}

} // namespace lumexa
