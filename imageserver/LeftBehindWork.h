#pragma once

#include <functional>

// Work that reads no stop (a single ImageMagick step that never asks its
// progress monitor, such as a GIF's colour reduction, ten seconds on a
// photo) run so that its caller can still stop: on a thread of its own
// while the calling thread watches its caller's cancel flag.
namespace lumexa {

// Runs work to its end and returns, or throws what it threw (on this
// thread when the call's caller handed no flag). When the
// caller of the call on this thread stops first, throws Cancelled at once
// and leaves the work to end on its own: it must own all it touches (and
// watch no flag, which may be gone by then). The library waits for such
// work before it is unloaded.
void runLeavingBehindOnStop(std::function<void()> work);

} // namespace lumexa
