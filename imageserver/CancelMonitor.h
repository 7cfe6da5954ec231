#pragma once

#include "platform/AutomationAbi.h"

#include <Magick++.h>

// Stopping a call part-way when its caller sets its cancel flag: the flag is
// read as the work goes on, by ImageMagick's progress monitor (which its
// worker threads also call) and between the server's own steps. A stopped
// call answers the cancelled ErrorResult (MethodFrame), whatever its work
// left behind.
namespace lumexa {

// Thrown where a call finds its caller's flag set; the frame catches it.
struct Cancelled {};

// The caller's cancel flag for the call that runs on this thread, from its
// start to its end.
class CancelScope {
public:
    // nullptr: the caller handed no flag, and nothing stops the call.
    explicit CancelScope(const AutomationCancelFlag* flag);
    ~CancelScope();
    CancelScope(const CancelScope&) = delete;
    CancelScope& operator=(const CancelScope&) = delete;

    // Whether the caller handed a flag.
    bool watching() const noexcept { return flag_.isSet != nullptr; }
    // Whether the caller has set its flag; safe on any thread.
    bool requested() const noexcept { return watching() && flag_.isSet(flag_.context) != 0; }

private:
    AutomationCancelFlag flag_{};
    const CancelScope* outer_;
};

// Whether the caller of the call running on this thread handed a flag.
bool watching() noexcept;
// Whether the caller of the call running on this thread set its flag.
bool stopRequested() noexcept;
// Throws Cancelled when it did.
void stopIfRequested();

// Lets ImageMagick's work on the picture, and on the pictures made from it
// (decoding, every operation, encoding), stop part-way when the caller of
// the call running on this thread sets its flag. Nothing when the call
// watches no flag.
void watchForStop(Magick::Image& image);
void watchForStop(MagickCore::ImageInfo* info);
// Lets the work on the picture run to its end, once it may not stop half-way.
void ignoreStop(Magick::Image& image);

} // namespace lumexa
