#pragma once

#include <ctime>

namespace bench {

// Seconds of processor time this process has had, on every thread: work a
// page hands to its workers counts, and other work on a shared machine
// does not.
inline double processSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Seconds of processor time the calling thread has had: the window's own
// work, apart from the time a loaded machine kept it waiting.
inline double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Seconds on a clock that never steps: the time a user waits for work,
// whichever threads do it and whatever else the machine does meanwhile.
inline double wallSeconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

} // namespace bench
