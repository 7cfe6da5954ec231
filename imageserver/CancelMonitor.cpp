#include "imageserver/CancelMonitor.h"

#include <cstdio>
#include <cstdlib>
#include <pthread.h>

namespace lumexa {

namespace {

// The scope of the call each thread runs, under a POSIX thread key rather
// than in a thread_local: the sanitizers' leak checker of our compiler
// crashes reading the thread-local blocks of a library loaded at run time,
// as this one is. Without a key (the process has used them all up) no call
// can be stopped, and every call still runs.
class CurrentScope {
public:
    CurrentScope() : made_(pthread_key_create(&key_, nullptr) == 0) {}
    const CancelScope* get() const {
        return made_ ? static_cast<const CancelScope*>(pthread_getspecific(key_)) : nullptr;
    }
    void set(const CancelScope* scope) const {
        if (made_)
            pthread_setspecific(key_, scope);
    }

private:
    pthread_key_t key_{};
    bool made_;
};

const CurrentScope& currentScope() {
    static const CurrentScope scope;
    return scope;
}

const CancelScope* current() { return currentScope().get(); }

void* scopeData() { return const_cast<CancelScope*>(current()); }

// ImageMagick's progress monitor: false stops the operation that reports.
// The operation's own threads call it too, so it only reads the flag and
// the clock.
MagickCore::MagickBooleanType keepGoing(const char*, const MagickCore::MagickOffsetType,
                                        const MagickCore::MagickSizeType, void* scope) {
    return static_cast<const CancelScope*>(scope)->requested() ? MagickCore::MagickFalse : MagickCore::MagickTrue;
}

// kMostCallTime, or the shorter time the environment asks for.
std::chrono::nanoseconds callTimeLimit() {
    const std::chrono::nanoseconds most = kMostCallTime;
    const char* asked = std::getenv("TESSELO_SERVER_CALL_SECONDS");
    if (!asked || !*asked)
        return most;
    char* end = nullptr;
    const double seconds = std::strtod(asked, &end);
    if (*end != '\0' || !(seconds >= 0) || seconds >= std::chrono::duration<double>(most).count())
        return most;
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(seconds));
}

std::chrono::nanoseconds timeOf(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

} // namespace

CancelScope::CancelScope(const AutomationCancelFlag* flag) : outer_(current()) {
    clockid_t clock{};
    if (flag) {
        flag_ = *flag;
    } else if (pthread_getcpuclockid(pthread_self(), &clock) == 0) {
        clock_ = clock;
        const std::chrono::nanoseconds limit = callTimeLimit();
        deadline_ = timeOf(clock) + limit;
        unreadUntil_ = (timeOf(CLOCK_MONOTONIC) + limit).count();
    }
    currentScope().set(this);
}

CancelScope::~CancelScope() { currentScope().set(outer_); }

bool CancelScope::pastDeadline() const noexcept {
    if (!clock_)
        return false;
    const std::chrono::nanoseconds now = timeOf(CLOCK_MONOTONIC);
    if (now.count() < unreadUntil_.load(std::memory_order_relaxed))
        return false;
    const std::chrono::nanoseconds used = timeOf(*clock_);
    if (used >= deadline_)
        return true;
    unreadUntil_.store((now + (deadline_ - used)).count(), std::memory_order_relaxed);
    return false;
}

bool watching() noexcept { return current() != nullptr; }

bool cancellable() noexcept {
    const CancelScope* scope = current();
    return scope && scope->flagHanded();
}

bool stopRequested() noexcept {
    const CancelScope* scope = current();
    return scope && scope->requested();
}

bool cancelRequested() noexcept {
    const CancelScope* scope = current();
    return scope && scope->cancelled();
}

std::string stopReason() {
    const CancelScope* scope = current();
    // (A call with a flag has no deadline; the flag is not read again.)
    if (!scope || scope->flagHanded() || !scope->pastDeadline())
        return std::string(kCancelled);
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%g", std::chrono::duration<double>(callTimeLimit()).count());
    return std::string("Stopped: the picture took longer than ") + seconds + " seconds to work on";
}

void stopIfRequested() {
    if (stopRequested())
        throw Cancelled{};
}

void watchForStop(MagickCore::ImageInfo* info) {
    if (watching() && info)
        MagickCore::SetImageInfoProgressMonitor(info, &keepGoing, scopeData());
}

void watchForStop(Magick::Image& image) {
    if (!watching())
        return;
    // The settings seed the pictures read with them; the picture passes its
    // monitor on to every picture an operation makes from it.
    watchForStop(image.imageInfo());
    MagickCore::SetImageProgressMonitor(image.image(), &keepGoing, scopeData());
}

void ignoreStop(Magick::Image& image) {
    MagickCore::SetImageInfoProgressMonitor(image.imageInfo(), nullptr, nullptr);
    MagickCore::SetImageProgressMonitor(image.image(), nullptr, nullptr);
}

} // namespace lumexa
