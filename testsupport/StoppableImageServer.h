#pragma once

#include "core/services/ImageServer.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

// Stands in for a server whose calls stop part-way, as the real one's do.
// Through the connection that watching(stop) gives, a call to the method
// chosen by stopIn is held until `stop` is set, however long that takes, and
// then answers the cancelled ErrorResult; every other call, and every call
// made without a flag, goes on to `next`. So a test that sees a call held
// knows the call stays held until the job is cancelled. (A call that waits
// for a flag nobody sets gives up after testsupport::GiveUpAfter and goes
// on, so that a broken test ends.)
class StoppableImageServer : public core::ImageServerConnection {
public:
    explicit StoppableImageServer(std::shared_ptr<core::ImageServerConnection> next);

    // The method whose calls wait; "" for none. Chosen before a job begins.
    void stopIn(std::string method) { state_->method = std::move(method); }
    // Whether watching(stop) itself waits until `stop` is set, so that all
    // of a job's work after it runs once the job is cancelled.
    void stopInWatching(bool wait) { state_->inWatching = wait; }

    std::string call(std::string_view method, std::span<const platform::AutomationValue> arguments) override;
    std::shared_ptr<core::ImageServerConnection> watching(const std::atomic<bool>& stop) const override;

    // Calls to the method (or to watching) that began waiting for their
    // flag, and those it stopped, so far (a call made once the flag is set
    // is stopped at once).
    int waiting() const { return state_->waiting; }
    int stopped() const { return state_->stopped; }
    // Calls that gave up waiting (their flag unset at the give-up) and went
    // on: only a broken test has any.
    int gaveUp() const { return state_->gaveUp; }
    // Whether a call waits for its flag at this moment.
    bool waitingNow() const { return state_->waitingNow > 0; }
    // The methods called so far on the thread that made this server (the
    // window's, in a window's test), in order, through either connection.
    std::vector<std::string> callsOnTheMakersThread() const;

private:
    struct State {
        std::shared_ptr<core::ImageServerConnection> next;
        std::string method;
        bool inWatching = false;
        std::atomic<int> waiting = 0;
        std::atomic<int> stopped = 0;
        std::atomic<int> gaveUp = 0;
        std::atomic<int> waitingNow = 0;
        std::thread::id maker = std::this_thread::get_id();
        mutable std::mutex callsLock;
        std::vector<std::string> makersCalls;
        // Records a call made on the maker's thread.
        void called(std::string_view method);
        // Holds a call until `stop` is set, counting it; whether it was.
        bool held(const std::atomic<bool>& stop);
    };
    class Watching;

    std::shared_ptr<State> state_;
};

} // namespace testsupport
