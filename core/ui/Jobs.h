#pragma once

#include "core/services/Job.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace modMain {

class MainWindowBusy;
class MainWindowStatus;

// How pages, and the dialogs they open, run long work: one runner for the
// window, which the page context hands to every page. The program's runs
// each job on a worker thread with the window's busy state and status line
// (WindowJobs, over JobRunner); tests may put one in its place that runs
// jobs in place (InlineJobs).
class Jobs {
public:
    virtual ~Jobs() = default;

    // Runs the job to its end; a failure the work throws is thrown again.
    virtual JobEnd Run(const Job& job) = 0;
    // The runner for a modal dialog's own jobs: the same status line, but
    // the window stays as the dialog left it instead of being made busy.
    virtual Jobs& ForDialog() = 0;
};

// Each job through a JobRunner of its own on these roles (see JobRunner).
class WindowJobs final : public Jobs {
public:
    // busy may be null: the jobs leave the window as it is. Both must
    // outlive the runner.
    WindowJobs(MainWindowBusy* busy, MainWindowStatus* status);
    ~WindowJobs() override;

    JobEnd Run(const Job& job) override;
    Jobs& ForDialog() override;

private:
    MainWindowBusy* busy_;
    MainWindowStatus* status_;
    // Without the busy state, made with a runner that has one.
    std::unique_ptr<WindowJobs> dialogJobs_;
};

// Every job on the calling thread (RunInline): nothing shows its steps and
// nothing cancels it.
class InlineJobs final : public Jobs {
public:
    JobEnd Run(const Job& job) override { return RunInline(job); }
    Jobs& ForDialog() override { return *this; }
};

// The runner as a model knows it, a JobRun; the runner must outlive it.
JobRun JobRunOf(Jobs& jobs);

// Why a job run for its result was refused.
inline constexpr std::string_view JobRefusedReason = "Another piece of work is running.";

// Runs work(JobSteps&) as a job on the runner (a Jobs or a JobRunner) and
// gives how it ended: done with the work's value, cancelled, refused, or
// failed with the reason of the JobFailed the work threw. Any other failure
// the work throws is thrown again, as Run does.
template <class Runner, class Work>
auto RunForResult(Runner& runner, Work work, std::function<std::string(int)> stepText = {}, int firstStep = 1)
    -> JobResult<std::invoke_result_t<Work&, JobSteps&>> {
    using Result = JobResult<std::invoke_result_t<Work&, JobSteps&>>;
    std::optional<std::invoke_result_t<Work&, JobSteps&>> value;
    std::optional<std::string> failure;
    const JobEnd end = runner.Run({[&](JobSteps& steps) {
                                       try {
                                           value.emplace(work(steps));
                                       } catch (JobFailed& failed) {
                                           failure = std::move(failed.reason);
                                       }
                                   },
                                   std::move(stepText), firstStep});
    switch (end) {
    case JobEnd::Cancelled:
        return Result::Ended(JobOutcome::Cancelled);
    case JobEnd::Refused:
        return Result::Ended(JobOutcome::Refused, std::string(JobRefusedReason));
    case JobEnd::Done:
        break;
    }
    if (failure)
        return Result::Ended(JobOutcome::Failed, std::move(*failure));
    return Result::Done(std::move(*value));
}

} // namespace modMain
