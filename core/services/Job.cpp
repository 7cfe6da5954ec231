#include "core/services/Job.h"

#include <memory>

namespace modMain {

namespace {

class InlineSteps final : public JobSteps {
public:
    explicit InlineSteps(int first) : JobSteps(first, never_) {}

private:
    void begun(int) override {}

    // Nothing stops work run in place but the work itself.
    const std::atomic<bool> never_ = false;
};

} // namespace

core::ImageServer KeptImageServer(const std::atomic<bool>& stop) {
    return core::ImageServer(std::make_shared<core::KeptLumexaConnection>(platform::Registry(), &stop));
}

JobEnd RunInline(const Job& job) {
    InlineSteps steps(job.firstStep);
    try {
        job.work(steps);
    } catch (const JobCancelled&) {
        return JobEnd::Cancelled;
    }
    return JobEnd::Done;
}

} // namespace modMain
