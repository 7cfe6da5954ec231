#pragma once

#include "core/services/ImageServer.h"
#include "platform/Outcome.h"

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

// Long work in steps, described apart from whatever runs it. The window runs
// a job on a worker thread while its event loop turns (modMain::JobRunner,
// with the user's cancel); a model used alone runs it in place (RunInline).
// The work sees only its steps, so it runs the same either way.
namespace modMain {

// Thrown on the work's thread by JobSteps when the job is to stop; the
// runner catches it.
struct JobCancelled {};

// Makes one image-server object for a long run of calls (a document read,
// an effect chain) on the calling thread, its calls watching `stop`, which
// must outlive it. RunTimeError 429 when the object cannot be created.
using KeptImageServerMaker = std::function<core::ImageServer(const std::atomic<bool>& stop)>;
// The program's: one object of the image server "Lumexa.clsLumexa".
core::ImageServer KeptImageServer(const std::atomic<bool>& stop);

// The work's side of its job. A runner derives its own steps, which tell
// whether the job is to stop and hear of each step as it begins.
//
// A job stops one way: through its steps. Between small steps the work
// calls Next, At or Check, which throw JobCancelled once the job is to
// stop; inside an image-server call it stops because it calls the server
// its steps give it (Server, KeptServer), whose running call then ends
// part-way, cancelled (the next Check ends the job).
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
        if (Stopping())
            throw JobCancelled{};
    }
    // The image server the work calls, over `server`'s connection (the
    // program's makes a new object for each call): its calls stop part-way
    // once the job is to stop.
    core::ImageServer Server(const core::ImageServer& server) const { return server.watching(stop_); }
    // One object kept for a long run of calls, made by `kept` here, on the
    // job's thread; its calls stop part-way once the job is to stop. It
    // must not outlive the job.
    core::ImageServer KeptServer(const KeptImageServerMaker& kept) const { return kept(stop_); }
    // Whether the job is to stop, for a long piece of work outside the
    // image server that asks as it goes and gives up (a picture's
    // encoding); the work then ends through Check. Steps of a test may
    // answer otherwise, to stop the work at a given ask.
    virtual bool Stopping() const { return stop_.load(std::memory_order_relaxed); }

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

// Why a job did not start: another job was running.
inline constexpr std::string_view JobRefusedReason = "Another piece of work is running.";

// Thrown by a job's work that cannot do what it is for (a picture the server
// refuses, a file that cannot be written): the job ends Failed with the
// reason. Any other failure the work throws is thrown again by the runner,
// to the caller's own error path.
struct JobFailed {
    std::string reason;
};

// Runs a job to its end, which it answers: done; cancelled (the user's
// stop, or JobCancelled thrown by the work); refused with JobRefusedReason,
// without starting, when another job was running; failed with the reason
// of the JobFailed the work threw. A cancel wins over the work's own end.
// Any other failure the work throws is thrown again.
using JobRun = std::function<platform::Outcome<>(const Job& job)>;

// Runs the job on the calling thread, with steps that nothing stops: done,
// cancelled when the work throws JobCancelled itself, or failed. No status
// line shows its steps.
platform::Outcome<> RunInline(const Job& job);
// The same, telling onStep (when given) each step as it begins.
platform::Outcome<> RunInlineTellingSteps(const Job& job, const std::function<void(int step)>& onStep);

// Runs work(JobSteps&) as a job for its value, on a runner: a JobRun, or
// anything with Run(const Job&) that answers as a JobRun does (the window's
// Jobs, a JobRunner). Done with the work's value, or the job's other end
// with its reason.
template <class Runner, class Work>
auto RunForResult(Runner&& runner, Work work, std::function<std::string(int)> stepText = {}, int firstStep = 1)
    -> platform::Outcome<std::invoke_result_t<Work&, JobSteps&>> {
    using Value = std::invoke_result_t<Work&, JobSteps&>;
    std::optional<Value> value;
    const Job job{[&](JobSteps& steps) { value.emplace(work(steps)); }, std::move(stepText), firstStep};
    platform::Outcome<> end = [&] {
        if constexpr (std::is_invocable_v<Runner&, const Job&>)
            return runner(job);
        else
            return runner.Run(job);
    }();
    if (!end)
        return platform::Outcome<Value>::EndedAs(end);
    return platform::Outcome<Value>::Done(std::move(*value));
}

} // namespace modMain
