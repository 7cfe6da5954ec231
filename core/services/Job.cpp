#include "core/services/Job.h"

namespace modMain {

namespace {

class InlineSteps final : public JobSteps {
public:
    explicit InlineSteps(int first) : JobSteps(first) {}

private:
    bool stopAsked() const override { return false; }
    void begun(int) override {}
};

} // namespace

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
