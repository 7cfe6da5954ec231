// Jobs run in place: what a model alone gets instead of the window's runner.
#include "core/services/Job.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>

using modMain::Job;
using modMain::JobSteps;

TEST(JobTest, RunInlineRunsTheWorkOnTheCallingThreadWithStepsThatNeverStop) {
    std::thread::id ranOn;
    int steps = 0;
    // The braces build a Job from its work and its step text. The step text throws, and RunInline
    // lets such exceptions through, so the test would fail if it ever asked for one.
    const platform::Outcome<> end = modMain::RunInline({[&](JobSteps& job) {
                                               ranOn = std::this_thread::get_id();
                                               // The count reaches 3 only when Check, Next and At
                                               // return each time; a stop would leave the loop
                                               // early by throwing.
                                               for (; steps < 3; ++steps) {
                                                   job.Check();
                                                   job.Next();
                                                   job.At(10 + steps);
                                               }
                                           },
                                           [](int) -> std::string { throw std::logic_error("no status line"); }});
    EXPECT_EQ(end.State(), platform::Ending::Done);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_EQ(steps, 3);
}

TEST(JobTest, RunInlineEndsAsTheWorkDoes) {
    EXPECT_TRUE(modMain::RunInline({[](JobSteps&) {}}));
    // Work ends early by throwing: JobCancelled and JobFailed become outcomes, the latter with its
    // text as the reason. Other exceptions, like the runtime_error below, reach the caller
    // unchanged.
    EXPECT_EQ(modMain::RunInline({[](JobSteps&) { throw modMain::JobCancelled{}; }}).State(),
              platform::Ending::Cancelled);
    const platform::Outcome<> failed = modMain::RunInline({[](JobSteps&) { throw modMain::JobFailed{"No room."}; }});
    EXPECT_EQ(failed.State(), platform::Ending::Failed);
    EXPECT_EQ(failed.Reason(), "No room.");
    EXPECT_THROW(modMain::RunInline({[](JobSteps&) { throw std::runtime_error("unreadable"); }}), std::runtime_error);
}

// A model runs a job for its value through the JobRun it was given.
TEST(JobTest, AJobRunForItsValueGivesTheValueOrHowTheRunEnded) {
    const modMain::JobRun inPlace = modMain::RunInline;
    EXPECT_EQ(modMain::RunForResult(inPlace, [](JobSteps&) { return 7; }).Value(), 7);
    // Refuses without running the work, as a runner may do. RunForResult then has no value to give
    // and must pass on the refusal with its reason, not the 7.
    const modMain::JobRun refusing = [](const Job&) {
        return platform::Outcome<>::Refused(std::string(modMain::JobRefusedReason));
    };
    const platform::Outcome<int> refused = modMain::RunForResult(refusing, [](JobSteps&) { return 7; });
    EXPECT_EQ(refused.State(), platform::Ending::Refused);
    EXPECT_EQ(refused.Reason(), modMain::JobRefusedReason);
}
