// Releases handed to the background: off the caller's thread, in order, and
// waited for only by whoever asks.
#include "platform/BackgroundRelease.h"

#include <gtest/gtest.h>

#include <future>
#include <mutex>
#include <thread>
#include <vector>

TEST(BackgroundRelease, HandingReturnsWhileAnEarlierReleaseRunsAndEachRunsInTurnOffTheCallersThread) {
    std::promise<void> gate;
    std::shared_future<void> opened = gate.get_future().share();
    std::mutex mutex;
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    const auto record = [&](int which) {
        const std::lock_guard lock(mutex);
        order.push_back(which);
        threads.push_back(std::this_thread::get_id());
    };
    // The first holds the releasing thread until the test opens the gate:
    // the second is handed meanwhile, which only a release in the
    // background lets the test reach.
    platform::ReleaseInBackground([opened, record] {
        opened.wait();
        record(1);
    });
    platform::ReleaseInBackground([record] { record(2); });
    {
        const std::lock_guard lock(mutex);
        EXPECT_TRUE(order.empty());
    }
    gate.set_value();
    platform::WaitForBackgroundReleases();
    ASSERT_EQ(order, (std::vector<int>{1, 2}));
    for (const std::thread::id each : threads)
        EXPECT_NE(each, std::this_thread::get_id());
}
