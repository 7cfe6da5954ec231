/*
 * Runs a job's work on the calling thread, turning its return or its stop and failure exceptions
 * into an Outcome; also makes image servers that keep one object.
 */
#include "core/services/Job.h"

#include <memory>

namespace modMain {

namespace {

class InlineSteps final : public JobSteps {
public:
    // The base only binds a reference to never_, which is initialized after it, so the base
    // constructor must not read the flag.
    InlineSteps(int first, const std::function<void(int step)>& onStep) : JobSteps(first, never_), onStep_(onStep) {}

private:
    // Not told of the starting step: with firstStep 1, At(1) returns early and the first Next
    // reports 2.
    void begun(int step) override {
        if (onStep_)
            onStep_(step);
    }

    const std::function<void(int step)>& onStep_;

    // Nothing stops work run in place but the work itself.
    const std::atomic<bool> never_ = false;
};

} // namespace

core::ImageServer KeptImageServer(const std::atomic<bool>& stop) {
    return core::ImageServer(std::make_shared<core::KeptLumexaConnection>(platform::Registry(), &stop));
}

// The empty function made from {} lives until the call returns, so the reference steps holds stays
// valid.
platform::Outcome<> RunInline(const Job& job) { return RunInlineTellingSteps(job, {}); }

platform::Outcome<> RunInlineTellingSteps(const Job& job, const std::function<void(int step)>& onStep) {
    InlineSteps steps(job.firstStep, onStep);
    try {
        // Exceptions other than the two caught below pass through to the caller.
        job.work(steps);
    } catch (const JobCancelled&) {
        return platform::Outcome<>::Cancelled();
    } catch (JobFailed& failed) {
        return platform::Outcome<>::Failed(std::move(failed.reason));
    }
    return platform::Outcome<>::Done();
}

} // namespace modMain
