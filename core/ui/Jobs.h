#pragma once

#include "core/services/Job.h"

#include <memory>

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

    // Runs the job to its end and answers it, as a JobRun does.
    virtual platform::Outcome<> Run(const Job& job) = 0;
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

    platform::Outcome<> Run(const Job& job) override;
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
    platform::Outcome<> Run(const Job& job) override { return RunInline(job); }
    Jobs& ForDialog() override { return *this; }
};

// The runner as a model knows it, a JobRun; the runner must outlive it.
JobRun JobRunOf(Jobs& jobs);

} // namespace modMain
