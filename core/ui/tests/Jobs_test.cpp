// The one way pages and their dialogs run jobs: the window's runner, its
// dialog runner, and jobs in place.
#include "core/ui/Jobs.h"
#include "core/ui/tests/FakeMainWindow.h"
#include "testsupport/JobTestSupport.h"

#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

using modMain::Job;
using modMain::JobSteps;
using Strings = std::vector<std::string>;

// The same work runs on both runners, and the whole call list is compared each time, so an extra
// or reordered window call fails too. The page's row expects the window disabled before the
// hourglass and enabled before the pointer goes back; the dialog's row expects no call.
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
        // The call returns only when the job has ended, so the worker's id can be read here
        // without a lock.
        const std::optional<int> result = modMain::RunForResult(
            runner,
            [&](JobSteps& steps) {
                worker = std::this_thread::get_id();
                // One call gives two status texts: "Step 1" is there from the job's start, and
                // this moves it on to "Step 2".
                steps.Next();
                return 7;
            },
            [](int step) { return "Step " + std::to_string(step); })
                                           .Value();
        EXPECT_EQ(result, 7) << c.dialog;
        EXPECT_NE(worker, std::this_thread::get_id()) << c.dialog;
        EXPECT_EQ(window.statusTexts, (Strings{"Step 1", "Step 2"})) << c.dialog;
        EXPECT_EQ(window.calls, c.calls) << c.dialog;
    }
}

TEST(WindowJobsTest, ARunnerWithoutTheBusyStateIsItsOwnDialogRunner) {
    FakeMainWindow window;
    // Without a window to make busy there is nothing to leave out for a dialog, so the same object
    // must come back, not an equal one.
    modMain::WindowJobs jobs(nullptr, &window);
    EXPECT_EQ(&jobs.ForDialog(), &jobs);
}

TEST(InlineJobsTest, JobsRunInPlaceAndAModelsJobRunReachesTheRunner) {
    modMain::InlineJobs jobs;
    EXPECT_EQ(&jobs.ForDialog(), &jobs);
    // A model gets this callable in place of the runner; it takes the work and returns an outcome
    // without a value.
    const modMain::JobRun run = modMain::JobRunOf(jobs);
    std::thread::id worker;
    EXPECT_EQ(run({[&](JobSteps&) { worker = std::this_thread::get_id(); }}).State(), platform::Ending::Done);
    EXPECT_EQ(worker, std::this_thread::get_id());
    // The cancelling exception must end up as the outcome's state and not leave the call.
    EXPECT_EQ(run({[](JobSteps&) { throw modMain::JobCancelled{}; }}).State(), platform::Ending::Cancelled);
}

// A job ends one of four ways, each saying so: done (with the value, for a
// job run for it), cancelled, refused or failed with the reason; any other
// failure is thrown again for the caller's error path. The window's runner
// and the runner in place answer alike, whether a model or a page runs the
// job.
TEST(JobEndTest, AJobSaysHowItEndedWithTheValueOrTheReason) {
    FakeMainWindow window;
    modMain::WindowJobs windowJobs(&window, &window);
    modMain::InlineJobs inlineJobs;
    using platform::Ending;
    const struct {
        const char* what;
        // The cases that only throw spell out their int return type; otherwise the lambda would
        // return void and not fit this signature.
        std::function<int(JobSteps&)> work;
        Ending ending;
        std::string reason;
    } cases[] = {
        {"done", [](JobSteps&) { return 5; }, Ending::Done, ""},
        {"cancelled", [](JobSteps&) -> int { throw modMain::JobCancelled{}; }, Ending::Cancelled, ""},
        {"failed", [](JobSteps&) -> int { throw modMain::JobFailed{"The picture is empty."}; }, Ending::Failed,
         "The picture is empty."},
    };
    for (modMain::Jobs* jobs : {static_cast<modMain::Jobs*>(&windowJobs), static_cast<modMain::Jobs*>(&inlineJobs)})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (jobs == &windowJobs ? " on the window's runner" : " in place"));
            platform::Outcome<int> result = modMain::RunForResult(*jobs, c.work);
            EXPECT_EQ(result.State(), c.ending);
            // An outcome counts as true for a job that is done, whatever its value.
            EXPECT_EQ(static_cast<bool>(result), c.ending == Ending::Done);
            EXPECT_EQ(result.Reason(), c.reason);
            // Taking the value moves from the outcome, so the state and the reason are checked
            // before it.
            EXPECT_EQ(std::move(result).Value(), c.ending == Ending::Done ? std::optional<int>(5) : std::nullopt);
            // The window must be enabled again after a cancelled or failed job as well as after a
            // finished one.
            EXPECT_TRUE(window.enabled);

            // The int is dropped here, but the exceptions still pass through the lambda, so each
            // case must end as it did above.
            const platform::Outcome<> run = modMain::JobRunOf(*jobs)({[&](JobSteps& steps) { c.work(steps); }});
            EXPECT_EQ(run.State(), c.ending) << "run by a model";
            EXPECT_EQ(run.Reason(), c.reason) << "run by a model";
        }

    // A second job while one runs is refused, saying why.
    std::atomic<bool> tried = false;
    // Empty until the second job has been tried, which tells "not tried" from any ending.
    std::optional<platform::Outcome<int>> second;
    jobtest::Poll poll([&] {
        second.emplace(modMain::RunForResult(windowJobs.ForDialog(), [](JobSteps&) {
            ADD_FAILURE() << "a second job ran";
            return 1;
        }));
        // The assignment also gives the lambda's result, true; the flag is set only after the
        // second outcome is stored.
        return tried = true;
    });
    // The first job holds its runner until the second has had its answer, so the two surely
    // overlap. Its value is 0, yet the check passes because it asks the outcome and not the
    // number.
    EXPECT_TRUE(modMain::RunForResult(windowJobs, [&](JobSteps&) {
        jobtest::waitFor(tried);
        return 0;
    }));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->State(), Ending::Refused);
    EXPECT_EQ(second->Reason(), modMain::JobRefusedReason);
    EXPECT_FALSE(*second);

    for (modMain::Jobs* jobs : {static_cast<modMain::Jobs*>(&windowJobs), static_cast<modMain::Jobs*>(&inlineJobs)})
        EXPECT_THROW(modMain::RunForResult(*jobs, [](JobSteps&) -> int { throw std::runtime_error("unreadable"); }),
                     std::runtime_error);
}
