#include "testsupport/StoppableImageServer.h"

#include <chrono>
#include <thread>

namespace testsupport {

namespace {

// Waits until `stop` is set, or ten seconds have passed, counted in
// waitingNow meanwhile; whether it was set.
bool waitUntilSet(const std::atomic<bool>& stop, std::atomic<int>& waitingNow) {
    ++waitingNow;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!stop.load() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    --waitingNow;
    return stop.load();
}

} // namespace

class StoppableImageServer::Watching : public core::ImageServerConnection {
public:
    Watching(std::shared_ptr<State> state, const std::atomic<bool>& stop) : state_(std::move(state)), stop_(stop) {}

    std::string call(std::string_view method, std::span<const platform::AutomationValue> arguments) override {
        state_->called(method);
        if (method != state_->method)
            return state_->next->call(method, arguments);
        ++state_->waiting;
        if (!waitUntilSet(stop_, state_->waitingNow))
            return state_->next->call(method, arguments);
        ++state_->stopped;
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
    if (state_->inWatching) {
        ++state_->waiting;
        if (waitUntilSet(stop, state_->waitingNow))
            ++state_->stopped;
    }
    return std::make_shared<Watching>(state_, stop);
}

} // namespace testsupport
