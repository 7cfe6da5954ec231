#pragma once

#include <chrono>
#include <thread>

namespace testsupport {

// How long a test waits for what a working program does at once (a call
// begun, a key taken, a flag set, a window shown) before it calls the wait
// lost. Far beyond what any load makes such a wait take, it only ends a
// broken test; a test proves what it proves by what happened, never by how
// soon.
inline constexpr std::chrono::minutes GiveUpAfter{1};
// The same for Qt's waits, which count milliseconds in an int.
inline constexpr int GiveUpMs = std::chrono::duration_cast<std::chrono::milliseconds>(GiveUpAfter).count();

// Waits on this thread, turning no event loop, until done() holds or
// GiveUpAfter has passed; whether it held.
template <class Condition>
bool waitUntil(Condition done) {
    const auto end = std::chrono::steady_clock::now() + GiveUpAfter;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end)
            return done();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace testsupport
