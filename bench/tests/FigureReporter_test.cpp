// The benchmarks' one reporter: a figure computed from nothing (a benchmark
// that took no time, a counter left at zero, a division by nothing) is not
// measured and misses its goal, whatever the goal.
#include "bench/FigureReporter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <sstream>

namespace {

using Run = benchmark::BenchmarkReporter::Run;

// One run of a benchmark of one iteration that took that many seconds.
Run timed(const std::string& name, double seconds, const std::map<std::string, double>& counters = {},
          const std::string& iterations = "") {
    Run run;
    run.run_name.function_name = name;
    // A name part that isn't empty is joined on with a slash, so the paired runs are reported as
    // Paired/iterations:1, while the tests ask pairedRatio and pairedDifference for plain Paired.
    run.run_name.iterations = iterations;
    // With one iteration and seconds as the unit, the adjusted time the reporter reads equals the
    // seconds passed in.
    run.iterations = 1;
    run.repetitions = 1;
    run.repetition_index = 0;
    run.time_unit = benchmark::kSecond;
    run.real_accumulated_time = seconds;
    run.cpu_accumulated_time = seconds;
    for (const auto& [counter, value] : counters)
        run.counters[counter] = benchmark::Counter(value);
    return run;
}

// GoogleTest builds the fixture anew for each test, so each has a reporter of its own, already fed
// with the same five runs.
class FigureReporterTest : public testing::Test {
protected:
    FigureReporterTest() {
        // Set before ReportRuns, so that the results table goes to the string stream and not to
        // the test's own output.
        reporter.SetOutputStream(&table);
        reporter.SetErrorStream(&table);
        reporter.ReportRuns({timed("Measured", 1.0, {{"steps_s", 0.25}}), timed("Idle", 0.0),
                             timed("Unset", 1.0, {{"first_s", 0.0}, {"last_s", 0.0}}),
                             timed("Paired", 3.0, {{"ratio", 2.0}, {"difference_ms", 1500}}, "iterations:1"),
                             timed("PairedOfNothing", 0.0, {{"ratio", 0.0}, {"difference_ms", 0.0}}, "iterations:1")});
    }

    // What the reporter prints for the figure.
    std::string printed(const std::function<void()>& figure) {
        // GoogleTest allows one capture of stdout at a time, so calls of printed must not be
        // nested; reading the text ends the capture.
        testing::internal::CaptureStdout();
        figure();
        return testing::internal::GetCapturedStdout();
    }

    // Declared before the reporter, which keeps a pointer to it, so that it is built first and
    // destroyed last.
    std::ostringstream table;
    FigureReporter reporter;
};

TEST_F(FigureReporterTest, MeasuredFiguresAreJudgedAgainstTheirGoals) {
    EXPECT_EQ(reporter.pairedRatio("Paired"), 2.0);
    // The counter holds milliseconds and the figure is in seconds: 1500 becomes 1.5.
    EXPECT_EQ(reporter.pairedDifference("Paired"), 1.5);
    EXPECT_EQ(reporter.counter("Measured", "steps_s"), 0.25);
    EXPECT_EQ(printed([&] { reporter.atMost("ratio", reporter.pairedRatio("Paired"), 3); }),
              "figure: ratio: 2x (goal: at most 3x) met\n");
    EXPECT_EQ(printed([&] { reporter.atLeast("ratio", reporter.pairedRatio("Paired"), 3); }),
              "figure: ratio: 2x (goal: at least 3x) MISSED\n");
    // The unit is printed as given, so it brings its own space; without one the figure is a ratio
    // and gets an x.
    EXPECT_EQ(printed([&] { reporter.atMost("more", reporter.pairedDifference("Paired"), 1, " s"); }),
              "figure: more: 1.5 s (goal: at most 1 s) MISSED\n");
}

TEST_F(FigureReporterTest, AMissedFigureFailsTheProgramButInTheSmokeRun) {
    // A value inherited from the shell would turn the exit code 1 expected below into 0.
    unsetenv("TESSELO_BENCH_SMOKE");
    printed([&] { reporter.atMost("ratio", reporter.pairedRatio("Paired"), 3); });
    EXPECT_EQ(reporter.exitCode(), 0);
    printed([&] { reporter.atMost("ratio", reporter.pairedRatio("Absent"), 3); });
    // A goal met afterwards does not clear the earlier miss: the exit code stays 1.
    printed([&] { reporter.atMost("ratio", reporter.pairedRatio("Paired"), 3); });
    EXPECT_EQ(reporter.exitCode(), 1);
    // The same reporter now gives 0, so the variable is looked up when exitCode is called and the
    // miss itself need not be forgotten.
    setenv("TESSELO_BENCH_SMOKE", "1", 1);
    EXPECT_EQ(reporter.exitCode(), 0);
    unsetenv("TESSELO_BENCH_SMOKE");
}

TEST_F(FigureReporterTest, FiguresComputedFromNothingAreNotMeasured) {
    // A benchmark that took no time; a counter left at zero; pairs whose
    // baseline took no time; a benchmark that never ran.
    EXPECT_FALSE(reporter.seconds.contains("Idle"));
    // The run itself took 1 s, so the counter's zero alone makes this figure unmeasured.
    EXPECT_FALSE(reporter.counter("Unset", "last_s"));
    // bench::medianRatio returns 0 when a baseline took no time, so a ratio of 0 means no
    // measurement, not a very fast one.
    EXPECT_FALSE(reporter.pairedRatio("PairedOfNothing"));
    EXPECT_FALSE(reporter.pairedDifference("PairedOfNothing"));
    EXPECT_FALSE(reporter.pairedRatio("Absent"));
    EXPECT_FALSE(reporter.pairedDifference("Absent"));
    const std::optional<double> nothing;
    const double infinite = std::numeric_limits<double>::infinity();
    const double notANumber = std::numeric_limits<double>::quiet_NaN();
    // Comparison alone would not do: minus infinity is below 1.3 and plus infinity above 2, so
    // each would meet one of the two goals.
    for (const std::optional<double> value :
         {nothing, std::optional(infinite), std::optional(-infinite), std::optional(notANumber)}) {
        EXPECT_EQ(printed([&] { reporter.atMost("growth", value, 1.3); }),
                  "figure: growth: not measured (goal: at most 1.3x) MISSED\n");
        EXPECT_EQ(printed([&] { reporter.atLeast("speed-up", value, 2); }),
                  "figure: speed-up: not measured (goal: at least 2x) MISSED\n");
    }
}

} // namespace
