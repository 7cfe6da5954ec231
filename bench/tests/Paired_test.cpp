// Paired measurement: a spell that slows the machine for a while keeps the
// true ratio in the median of the pairs' ratios, where the ratio of each
// side's median, measured one side after the other, follows the spell.
#include "bench/Paired.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Work of a fixed cost on a fake machine that runs 1.6 times slower from
// its `spellStart`-th run to its `spellEnd`-th (counted over both sides).
struct SpellMachine {
    int runs = 0;
    int spellStart, spellEnd;
    bench::TimedWork work(double seconds) {
        return [this, seconds] {
            const bool slow = runs >= spellStart && runs < spellEnd;
            ++runs;
            return slow ? seconds * 1.6 : seconds;
        };
    }
};

TEST(PairedTest, ASpellOverPartOfTheRunKeepsTheTrueRatio) {
    // 15 pairs, 30 runs: the spell covers a third of them.
    SpellMachine machine{.spellStart = 10, .spellEnd = 20};
    const bench::PairedTimes times = bench::timePairs(15, machine.work(2.0), machine.work(1.0));
    EXPECT_DOUBLE_EQ(bench::medianRatio(times), 2.0);

    // The same spell over the measured side's runs only, as when each side
    // runs all its repetitions in turn: the ratio of medians follows it.
    SpellMachine sequential{.spellStart = 0, .spellEnd = 15};
    const bench::TimedWork measured = sequential.work(2.0), baseline = sequential.work(1.0);
    std::vector<double> measuredTimes, baselineTimes;
    for (int run = 0; run < 15; ++run)
        measuredTimes.push_back(measured());
    for (int run = 0; run < 15; ++run)
        baselineTimes.push_back(baseline());
    EXPECT_DOUBLE_EQ(bench::median(measuredTimes) / bench::median(baselineTimes), 3.2);
}

TEST(PairedTest, TheOrderTurnsAndShortWorkRepeatsWithinATurn) {
    std::string order;
    int measuredRuns = 0;
    const bench::TimedWork measured = [&] {
        ++measuredRuns;
        order += 'm';
        return 0.004;
    };
    const bench::TimedWork baseline = [&] {
        order += 'b';
        return 0.02;
    };
    const bench::PairedTimes times = bench::timePairs(2, measured, baseline, 0.01);
    EXPECT_EQ(order, "mmmbbmmm");
    EXPECT_EQ(measuredRuns, 6);
    EXPECT_NEAR(times.measured[0], 0.004, 1e-12);
    EXPECT_NEAR(bench::medianRatio(times), 0.2, 1e-9);
}

TEST(PairedTest, MediansOfOddAndEvenCountsAndABaselineOfNoTime) {
    EXPECT_EQ(bench::median({3, 1, 2}), 2);
    EXPECT_EQ(bench::median({4, 1, 3, 2}), 2.5);
    EXPECT_EQ(bench::median({}), 0);
    EXPECT_EQ(bench::medianRatio({.measured = {1, 1}, .baseline = {1, 0}}), 0);
}

TEST(PairedTest, ADifferenceIsTheMedianOfThePairsOwn) {
    // The measured side takes 0.5 s more than its baseline; a spell slows
    // both sides of two pairs in five.
    SpellMachine machine{.spellStart = 4, .spellEnd = 8};
    const bench::PairedTimes times = bench::timePairs(5, machine.work(1.5), machine.work(1.0));
    EXPECT_NEAR(bench::medianDifference(times), 0.5, 1e-12);
    // Not the difference of the sides' medians (2 - 1), which sets times of
    // different pairs against each other.
    EXPECT_NEAR(bench::medianDifference({.measured = {5, 1, 2}, .baseline = {1, 0.5, 2}}), 0.5, 1e-12);
}

} // namespace
