#pragma once

#include "core/services/Job.h"
#include "core/services/WindowRoles.h"

#include <optional>
#include <string>
#include <vector>

// The main window's busy state and status line for tests of models, which
// know the window by these two roles alone: every command goes into calls
// ("SetEnabled false", "SetMousePointer 11"), every text shown into
// statusTexts, in order.
class FakeWindowRoles : public modMain::MainWindowBusy, public modMain::MainWindowStatus {
public:
    bool Enabled() const override { return enabled; }
    void SetEnabled(bool value) override {
        calls.push_back(std::string("SetEnabled ") + (value ? "true" : "false"));
        enabled = value;
    }
    int16_t MousePointer() const override { return mousePointer; }
    void SetMousePointer(int16_t value) override {
        calls.push_back("SetMousePointer " + std::to_string(value));
        mousePointer = value;
    }
    std::string StatusText() const override { return statusText; }
    void SetStatusText(const std::string& value) override {
        statusText = value;
        statusTexts.push_back(value);
    }

    std::vector<std::string> calls;
    bool enabled = true;
    int16_t mousePointer = modMain::DefaultPointer;
    std::string statusText;
    std::vector<std::string> statusTexts;
};

// Runs a job in place as the window's runner runs it, as far as the job's
// work and the two roles see: the window busy for the job unless it is
// already, and the status line showing each step's text as the step begins.
// Nothing stops the job but its own work.
inline modMain::JobRun InlineJobRunOn(modMain::MainWindowBusy& busy, modMain::MainWindowStatus& status) {
    return [&busy, &status](const modMain::Job& job) {
        std::optional<modMain::BusyGuard> guard;
        if (busy.Enabled())
            guard.emplace(busy);
        if (!job.stepText)
            return modMain::RunInline(job);
        if (job.firstStep > 0)
            status.SetStatusText(job.stepText(job.firstStep));
        return modMain::RunInlineTellingSteps(job, [&](int step) { status.SetStatusText(job.stepText(step)); });
    };
}
