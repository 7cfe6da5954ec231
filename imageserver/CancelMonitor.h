#pragma once

#include "platform/AutomationAbi.h"

#include <Magick++.h>
#include <atomic>
#include <chrono>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

// Stopping a call part-way: when its caller sets its cancel flag, or, for a
// caller that handed none (and so could wait for ever), once the call has
// worked for kMostCallTime. The stop is read as the work goes on, by
// ImageMagick's progress monitor (which its worker threads also call) and
// between the server's own steps. A stopped call answers an ErrorResult with
// why it stopped (MethodFrame), whatever its work left behind.
namespace lumexa {

// How much processor time of its own thread a call of a caller without a
// cancel flag may take: on a machine with nothing else to do, how long it
// may run (ImageMagick's worker threads keep pace with that thread). Time
// the machine gives to other work does not count, so a call the limits
// allow is not cut short on a busy machine. The environment variable
// TESSELO_SERVER_CALL_SECONDS may shorten it (tests do), never lengthen it.
// Under the sanitizers the server's own pixel loops run ten times slower
// and more: a call there has ten times the time.
inline constexpr int kSanitizedSlowdown =
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    10;
#else
    1;
#endif
inline constexpr std::chrono::seconds kMostCallTime{60 * kSanitizedSlowdown};

// The ErrorResult's detail of a call its caller stopped through its flag.
inline constexpr std::string_view kCancelled = "cancelled";

// Thrown where a call finds it is to stop; the frame catches it.
struct Cancelled {};

// What stops the call that runs on this thread, from its start to its end:
// the caller's cancel flag, else the deadline.
class CancelScope {
public:
    // nullptr: the caller handed no flag; the call stops at its deadline.
    explicit CancelScope(const AutomationCancelFlag* flag);
    ~CancelScope();
    CancelScope(const CancelScope&) = delete;
    CancelScope& operator=(const CancelScope&) = delete;

    // Whether the caller handed a flag.
    bool flagHanded() const noexcept { return flag_.isSet != nullptr; }
    // Whether the caller has set its flag; safe on any thread.
    bool cancelled() const noexcept { return flag_.isSet && flag_.isSet(flag_.context) != 0; }
    // Whether the call is past its deadline; safe on any thread.
    bool pastDeadline() const noexcept;
    bool requested() const noexcept { return cancelled() || pastDeadline(); }

private:
    AutomationCancelFlag flag_{};
    // The processor time of the call's thread, and when it is up.
    std::optional<clockid_t> clock_;
    std::chrono::nanoseconds deadline_{};
    // The time on the wall (CLOCK_MONOTONIC) before which the deadline
    // cannot have come, as the thread's processor time grows no faster: its
    // clock, a system call at each reading, is read only from then on. Read
    // at every row the progress monitor hears of, it cost a small picture's
    // conversion a good part of its time on a busy machine.
    mutable std::atomic<int64_t> unreadUntil_{0};
    const CancelScope* outer_;
};

// Whether a call runs on this thread (and so can be stopped).
bool watching() noexcept;
// Whether its caller handed a cancel flag.
bool cancellable() noexcept;
// Whether the call running on this thread is to stop.
bool stopRequested() noexcept;
// Whether its caller set its flag (the deadline aside).
bool cancelRequested() noexcept;
// Throws Cancelled when the call is to stop.
void stopIfRequested();
// Why the call running on this thread stopped: kCancelled when its caller
// handed a flag, else that it ran past its deadline.
std::string stopReason();

// Lets ImageMagick's work on the picture, and on the pictures made from it
// (decoding, every operation, encoding), stop part-way when the call
// running on this thread is to stop. Nothing outside a call.
void watchForStop(Magick::Image& image);
void watchForStop(MagickCore::ImageInfo* info);
// Lets the work on the picture run to its end, once it may not stop half-way.
void ignoreStop(Magick::Image& image);

} // namespace lumexa
