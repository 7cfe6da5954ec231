#pragma once

#include <cstdint>
#include <functional>

// How long the splash stays up while the window loads: at least minimumMs
// from the start of the load, waiting in steps of stepMs that handle no
// events. Tests put a fake clock in place of the system's.
struct SplashTiming {
    std::function<double()> nowMs;         // a clock in milliseconds
    std::function<void(int16_t ms)> delay; // waits that long
    double minimumMs = 5000;
    int16_t stepMs = 100;
};

// The system clock and modGlobal::Delay.
SplashTiming SystemSplashTiming();
