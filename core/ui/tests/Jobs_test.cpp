// The one way pages and their dialogs run jobs: the window's runner, its
// dialog runner, and jobs in place.
#include "core/ui/Jobs.h"
#include "core/ui/tests/FakeMainWindow.h"

#include <gtest/gtest.h>
#include <thread>

using modMain::Job;
using modMain::JobEnd;
using modMain::JobSteps;
using Strings = std::vector<std::string>;

TEST(WindowJobsTest, PageJobsMakeTheWindowBusyAndDialogJobsLeaveItAsItIs) {
    const struct {
        bool dialog;
        Strings calls;
    } cases[] = {
        {false, {"SetEnabled false", "SetMousePointer 11", "SetEnabled true", "SetMousePointer 0"}},
        {true, {}},
    };
    for (const auto& c : cases) {
        FakeMainWindow window;
        modMain::WindowJobs jobs(&window, &window);
        modMain::Jobs& runner = c.dialog ? jobs.ForDialog() : jobs;
        std::thread::id worker;
        const std::optional<int> result = modMain::RunForResult(
            runner,
            [&](JobSteps& steps) {
                worker = std::this_thread::get_id();
                steps.Next();
                return 7;
            },
            [](int step) { return "Step " + std::to_string(step); });
        EXPECT_EQ(result, 7) << c.dialog;
        EXPECT_NE(worker, std::this_thread::get_id()) << c.dialog;
        EXPECT_EQ(window.statusTexts, (Strings{"Step 1", "Step 2"})) << c.dialog;
        EXPECT_EQ(window.calls, c.calls) << c.dialog;
    }
}

TEST(WindowJobsTest, ARunnerWithoutTheBusyStateIsItsOwnDialogRunner) {
    FakeMainWindow window;
    modMain::WindowJobs jobs(nullptr, &window);
    EXPECT_EQ(&jobs.ForDialog(), &jobs);
}

TEST(InlineJobsTest, JobsRunInPlaceAndAModelsJobRunReachesTheRunner) {
    modMain::InlineJobs jobs;
    EXPECT_EQ(&jobs.ForDialog(), &jobs);
    const modMain::JobRun run = modMain::JobRunOf(jobs);
    std::thread::id worker;
    EXPECT_EQ(run({[&](JobSteps&) { worker = std::this_thread::get_id(); }}), JobEnd::Done);
    EXPECT_EQ(worker, std::this_thread::get_id());
    EXPECT_EQ(run({[](JobSteps&) { throw modMain::JobCancelled{}; }}), JobEnd::Cancelled);
}
