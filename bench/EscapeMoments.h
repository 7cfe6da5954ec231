#pragma once

// When the responsiveness benchmark presses Escape in a command's runs, and
// which run's time back it counts.
//
// Escape comes soon (the longest stall the window should show) and, for a
// command long enough to have a middle and an end, in its middle and near
// its end, so that a late step that reads no stop is seen too. The later
// moments are shares of the command's time, as its first run took it. Runs
// of one command differ (the first is often the slowest, and a loaded
// machine varies): a run that ended before its Escape came measured no
// Escape, so it is run again with the moment at the same share of that
// run's own time, a few times; the last attempt counts as it went.

#include <functional>
#include <optional>

namespace responsiveness {

inline constexpr int EscapeAfterMs = 100;
inline constexpr double EscapeMidway = 0.5;
inline constexpr double EscapeLate = 0.85;
inline constexpr int EscapeAttempts = 5;

// One run of a command with Escape due at a moment.
struct EscapeRun {
    // Whether the key came before the command ended.
    bool pressed = false;
    double tookMs = 0;
    // From the moment to the window's being back; a command that ended
    // before the key came counts its whole time.
    double cancelMs = 0;
};

struct LongestCancel {
    double ms = 0;
    int pressedAtMs = 0;
};

// Runs the command with Escape due at the moment; nothing when the run
// failed.
using EscapeRunAt = std::function<std::optional<EscapeRun>(int momentMs)>;

// The longest time back of the runs with Escape, for a command whose first
// run took tookMs; nothing as soon as a run failed.
inline std::optional<LongestCancel> LongestCancelOf(double tookMs, const EscapeRunAt& runAt) {
    LongestCancel longest;
    const auto count = [&](const EscapeRun& run, int moment) {
        if (run.cancelMs >= longest.ms)
            longest = {run.cancelMs, moment};
    };
    const std::optional<EscapeRun> soon = runAt(EscapeAfterMs);
    if (!soon)
        return std::nullopt;
    count(*soon, EscapeAfterMs);
    if (tookMs < 4 * EscapeAfterMs)
        return longest;
    for (const double share : {EscapeMidway, EscapeLate}) {
        double length = tookMs;
        for (int attempt = 1;; ++attempt) {
            const int moment = static_cast<int>(length * share);
            const std::optional<EscapeRun> run = runAt(moment);
            if (!run)
                return std::nullopt;
            if (run->pressed || attempt == EscapeAttempts) {
                count(*run, moment);
                break;
            }
            length = run->tookMs;
        }
    }
    return longest;
}

} // namespace responsiveness
