#include "testsupport/StoppableImageServer.h"

#include "testsupport/GiveUp.h"

namespace testsupport {

class StoppableImageServer::Watching : public core::ImageServerConnection {
public:
    Watching(std::shared_ptr<State> state, const std::atomic<bool>& stop) : state_(std::move(state)), stop_(stop) {}

    std::string call(std::string_view method, std::span<const platform::AutomationValue> arguments) override {
        state_->called(method);
        if (method != state_->method || !state_->held(stop_))
            return state_->next->call(method, arguments);
        return core::errorResult(core::kCancelledDetail);
    }

private:
    std::shared_ptr<State> state_;
    const std::atomic<bool>& stop_;
};

StoppableImageServer::StoppableImageServer(std::shared_ptr<core::ImageServerConnection> next)
    : state_(std::make_shared<State>()) {
    state_->next = std::move(next);
}

bool StoppableImageServer::State::held(const std::atomic<bool>& stop) {
    ++waiting;
    ++waitingNow;
    // (Or until the give-up has passed, so that a broken test ends.)
    const bool set = waitUntil([&stop] { return stop.load(); });
    // Counted before it is no longer held, so that a test never sees a call
    // that began to wait neither held nor counted as stopped or given up.
    ++(set ? stopped : gaveUp);
    --waitingNow;
    return set;
}

void StoppableImageServer::State::called(std::string_view method) {
    if (std::this_thread::get_id() != maker)
        return;
    const std::lock_guard lock(callsLock);
    makersCalls.emplace_back(method);
}

std::vector<std::string> StoppableImageServer::callsOnTheMakersThread() const {
    const std::lock_guard lock(state_->callsLock);
    return state_->makersCalls;
}

std::string StoppableImageServer::call(std::string_view method, std::span<const platform::AutomationValue> arguments) {
    state_->called(method);
    return state_->next->call(method, arguments);
}

std::shared_ptr<core::ImageServerConnection> StoppableImageServer::watching(const std::atomic<bool>& stop) const {
    if (state_->inWatching)
        state_->held(stop);
    return std::make_shared<Watching>(state_, stop);
}

} // namespace testsupport
