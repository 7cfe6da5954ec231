// The heap kept for reuse, and given back.
#include "platform/HeapReuse.h"
#include "testsupport/ResidentMemory.h"

#include <gtest/gtest.h>

#include <memory>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// In a process of its own, set up as the program starts: 64 MiB of buffers
// of 256 KiB (under the threshold of buffers mapped apart) filled and freed
// on a worker, as a job reads a document, then given back on the main
// thread. The exit code: 0 when all but 8 MiB of it went back.
int givenBackAfterAWorker() {
    platform::KeepLargeBuffersForReuse();
    const size_t before = testsupport::residentBytes();
    std::thread([] {
        std::vector<std::unique_ptr<char[]>> buffers;
        for (int i = 0; i < 256; ++i) {
            buffers.push_back(std::make_unique<char[]>(256 << 10));
            std::fill_n(buffers.back().get(), 256 << 10, char(i));
        }
    }).join();
    const size_t held = testsupport::residentBytes();
    platform::GiveBackFreedMemory();
    const size_t after = testsupport::residentBytes();
    if (held < before + (48 << 20))
        return 2; // the buffers were never held: the test proves nothing
    return after < before + (8 << 20) ? 0 : 1;
}

} // namespace

TEST(HeapReuse, WhatAWorkerFreedGoesBackToTheSystem) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers' own heap holds freed memory back to catch its use";
#endif
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        _exit(givenBackAfterAWorker());
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the worker's freed buffers stayed; 2: they were never held";
}
