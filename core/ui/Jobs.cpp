#include "core/ui/Jobs.h"

#include "core/ui/JobRunner.h"

namespace modMain {

WindowJobs::WindowJobs(MainWindowBusy* busy, MainWindowStatus* status)
    : busy_(busy), status_(status), dialogJobs_(busy ? std::make_unique<WindowJobs>(nullptr, status) : nullptr) {}

WindowJobs::~WindowJobs() = default;

platform::Outcome<> WindowJobs::Run(const Job& job) { return JobRunner(busy_, status_).Run(job); }

Jobs& WindowJobs::ForDialog() { return dialogJobs_ ? static_cast<Jobs&>(*dialogJobs_) : *this; }

JobRun JobRunOf(Jobs& jobs) {
    return [&jobs](const Job& job) { return jobs.Run(job); };
}

} // namespace modMain
