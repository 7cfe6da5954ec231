/*
 * Runs real system programs to check starting, timed waits, termination and reaping. The helper
 * probes the process id from outside the object under test, so a child left unreaped shows up.
 */
#include "platform/Process.h"

#include "testsupport/GiveUp.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <thread>

using platform::Process;

namespace {

// True once no process (not even a zombie) holds the id any more.
bool goneWithin(pid_t pid, std::chrono::milliseconds within) {
    const auto end = std::chrono::steady_clock::now() + within;
    // The probe comes before the clock is checked, so a wait of 0 ms still looks once.
    do {
        // Signal 0 delivers nothing and only asks whether the id exists.
        if (::kill(pid, 0) != 0 && errno == ESRCH)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } while (std::chrono::steady_clock::now() < end);
    return false;
}

} // namespace

TEST(Process, RefusesAProgramNotNamedByAnAbsolutePath) {
    std::string error;
    EXPECT_EQ(Process::start("sh", {"-c", "exit 0"}, &error), nullptr);
    EXPECT_NE(error.find("absolute"), std::string::npos);
    EXPECT_EQ(Process::start("/no/such/program", {}, &error), nullptr);
    EXPECT_FALSE(error.empty());
}

TEST(Process, WaitsWithATimeOutAndTerminates) {
    auto sleeper = Process::start("/bin/sleep", {"30"});
    ASSERT_NE(sleeper, nullptr);
    EXPECT_FALSE(sleeper->waitFor(0));
    EXPECT_FALSE(sleeper->waitFor(30));
    EXPECT_FALSE(sleeper->exitCode());
    EXPECT_TRUE(sleeper->terminate());
    // Death by a signal is reported as 128 plus its number, here 128 + 9 = 137.
    EXPECT_EQ(sleeper->exitCode(), 128 + SIGKILL);
    // Allows no time, so terminate() must have reaped the child already.
    EXPECT_TRUE(goneWithin(sleeper->pid(), std::chrono::milliseconds(0)));
}

TEST(Process, AProcessLeftToItselfLeavesNoZombieWhenItEnds) {
    pid_t pid = 0;
    {
        auto process = Process::start("/bin/sh", {"-c", "sleep 0.05"});
        ASSERT_NE(process, nullptr);
        pid = process->pid();
    }
    EXPECT_TRUE(goneWithin(pid, testsupport::GiveUpAfter));
}
