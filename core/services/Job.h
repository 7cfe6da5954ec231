#pragma once

#include <atomic>
#include <functional>
#include <string>

// Long work in steps, described apart from whatever runs it. The window runs
// a job on a worker thread while its event loop turns (modMain::JobRunner,
// with the user's cancel); a model used alone runs it in place (RunInline).
// The work sees only its steps, so it runs the same either way.
namespace modMain {

// Thrown on the work's thread by JobSteps when the job is to stop; the
// runner catches it.
struct JobCancelled {};

// The work's side of its job. A runner derives its own steps, which tell
// whether the job is to stop and hear of each step as it begins.
class JobSteps {
public:
    // Ends the step that ran and begins the next one, whose text the status
    // line then shows. Throws JobCancelled when the job is to stop.
    void Next() { At(step_ + 1); }
    // The same for a job that counts its own steps: begins step `step`.
    void At(int step) {
        Check();
        if (step == step_)
            return;
        step_ = step;
        begun(step);
    }
    // Throws JobCancelled when the job is to stop, without moving on.
    void Check() const {
        if (stop_.load(std::memory_order_relaxed))
            throw JobCancelled{};
    }
    // Set once the job is to stop: a long call inside one step (an image
    // server's) may watch it to stop part-way.
    const std::atomic<bool>& StopFlag() const { return stop_; }

protected:
    JobSteps(int first, const std::atomic<bool>& stop) : step_(first), stop_(stop) {}
    JobSteps(const JobSteps&) = delete;
    JobSteps& operator=(const JobSteps&) = delete;
    ~JobSteps() = default;

private:
    virtual void begun(int step) = 0;

    int step_;
    const std::atomic<bool>& stop_;
};

struct Job {
    // The work, run on the runner's thread.
    std::function<void(JobSteps&)> work;
    // The status line's text for a step (from 1), shown on the GUI thread as
    // the step begins; none leaves the status line to the caller.
    std::function<std::string(int step)> stepText = {};
    // The step the job begins with; 0 for none, so that the status line
    // keeps its text until the work begins a step.
    int firstStep = 1;
};

enum class JobEnd {
    Done,
    Cancelled,
    // Another job was running: this one did not start.
    Refused,
};

// Runs a job to its end. A failure the work throws is thrown again.
using JobRun = std::function<JobEnd(const Job& job)>;

// Runs the job on the calling thread, with steps that nothing stops: Done,
// or Cancelled when the work throws JobCancelled itself. No status line
// shows its steps.
JobEnd RunInline(const Job& job);

} // namespace modMain
