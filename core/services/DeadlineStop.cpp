/*
 * Sets the stop flag from a waiting thread at the deadline, unless the destructor wakes and joins
 * that thread first.
 */
#include "core/services/DeadlineStop.h"

DeadlineStop::DeadlineStop(std::chrono::steady_clock::time_point deadline)
    : timer_([this, deadline] {
          std::unique_lock<std::mutex> hold(lock_);
          // False means the time ran out with no end asked for; a chance wake-up just waits on.
          if (!ended_.wait_until(hold, deadline, [this] { return ending_; }))
              stop_ = true;
      }) {}

DeadlineStop::~DeadlineStop() {
    {
        const std::lock_guard<std::mutex> hold(lock_);
        ending_ = true;
    }
    ended_.notify_one();
    timer_.join();
}
