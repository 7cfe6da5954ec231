// The responsiveness benchmark's Escapes: a run that ended before its key
// came measured no Escape, and must not count its whole time as the time
// back.
#include "bench/EscapeMoments.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using responsiveness::EscapeRun;
using responsiveness::LongestCancelOf;

// A command whose runs take the given times, one after the other, and that
// a pressed key stops `stopsInMs` after it came; records the moments asked.
struct ScriptedCommand {
    std::vector<double> runTimesMs;
    double stopsInMs = 20;
    std::vector<int> moments = {};
    size_t next = 0;

    std::optional<EscapeRun> operator()(int moment) {
        moments.push_back(moment);
        const double took = runTimesMs.at(next++);
        if (took <= moment)
            return EscapeRun{.pressed = false, .tookMs = took, .cancelMs = took};
        return EscapeRun{.pressed = true, .tookMs = moment + stopsInMs, .cancelMs = stopsInMs};
    }
};

TEST(EscapeMomentsTest, AShortCommandIsPressedOnceSoon) {
    ScriptedCommand command{.runTimesMs = {300}};
    const auto cancel = LongestCancelOf(300, std::ref(command));
    ASSERT_TRUE(cancel);
    EXPECT_EQ(command.moments, std::vector<int>{100});
    EXPECT_EQ(cancel->ms, 20);
}

TEST(EscapeMomentsTest, ARunThatEndedBeforeItsKeyIsTimedAgainFromItsOwnLength) {
    // First timed at 4000 ms; the later runs take 1800 ms: the moments of
    // the first run's length would come after them.
    ScriptedCommand command{.runTimesMs = {1800, 1800, 1800, 1800, 1800}};
    const auto cancel = LongestCancelOf(4000, std::ref(command));
    ASSERT_TRUE(cancel);
    // 100; midway 2000, missed, then 900; late 3400, missed, then 1530.
    EXPECT_EQ(command.moments, (std::vector<int>{100, 2000, 900, 3400, 1530}));
    EXPECT_EQ(cancel->ms, 20);
}

TEST(EscapeMomentsTest, ACommandThatAlwaysEndsFirstCountsItsLastAttempt) {
    // Every run ends just before its key, so it is never pressed.
    std::vector<int> moments;
    const auto cancel = LongestCancelOf(2000, [&](int moment) -> std::optional<EscapeRun> {
        moments.push_back(moment);
        const double took = moment - 1;
        return EscapeRun{.pressed = false, .tookMs = took, .cancelMs = took};
    });
    ASSERT_TRUE(cancel);
    ASSERT_EQ(moments.size(), 1u + 2 * responsiveness::EscapeAttempts);
    // The late moment's last attempt: the longest of the counted runs.
    EXPECT_EQ(cancel->pressedAtMs, moments.back());
    EXPECT_EQ(cancel->ms, moments.back() - 1);
}

TEST(EscapeMomentsTest, AFailedRunEndsTheRow) {
    int runs = 0;
    const auto cancel = LongestCancelOf(2000, [&](int) -> std::optional<EscapeRun> {
        if (++runs == 2)
            return std::nullopt;
        return EscapeRun{.pressed = true, .tookMs = 120, .cancelMs = 20};
    });
    EXPECT_FALSE(cancel);
    EXPECT_EQ(runs, 2);
}

} // namespace
