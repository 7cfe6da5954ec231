// Jobs run in place: what a model alone gets instead of the window's runner.
#include "core/services/Job.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>

using modMain::Job;
using modMain::JobEnd;
using modMain::JobSteps;

TEST(JobTest, RunInlineRunsTheWorkOnTheCallingThreadWithStepsThatNeverStop) {
    std::thread::id ranOn;
    int steps = 0;
    const JobEnd end = modMain::RunInline({[&](JobSteps& job) {
                                               ranOn = std::this_thread::get_id();
                                               for (; steps < 3; ++steps) {
                                                   job.Check();
                                                   job.Next();
                                                   job.At(10 + steps);
                                               }
                                           },
                                           [](int) -> std::string { throw std::logic_error("no status line"); }});
    EXPECT_EQ(end, JobEnd::Done);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_EQ(steps, 3);
}

TEST(JobTest, RunInlineEndsAsTheWorkDoes) {
    EXPECT_EQ(modMain::RunInline({[](JobSteps&) { throw modMain::JobCancelled{}; }}), JobEnd::Cancelled);
    EXPECT_THROW(modMain::RunInline({[](JobSteps&) { throw std::runtime_error("unreadable"); }}), std::runtime_error);
}
