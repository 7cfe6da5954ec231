#pragma once

#include "core/services/Job.h"

#include <atomic>

// A job's steps whose stop flag the test sets: the work of a job run in
// place, as its runner's worker would run it, stopped where the test says.
class StoppableSteps final : public modMain::JobSteps {
public:
    explicit StoppableSteps(const std::atomic<bool>& stop) : JobSteps(1, stop) {}

private:
    void begun(int) override {}
};
