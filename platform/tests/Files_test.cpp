#include "platform/Files.h"

#include "testsupport/TempDir.h"

#include <gtest/gtest.h>
#include <set>
#include <sys/stat.h>
#include <thread>
#include <vector>

using testsupport::readFile;
using testsupport::TempDir;

TEST(Files, AtomicWriteReplacesWholeFileKeepsModeAndLeavesNoTemporary) {
    TempDir dir;
    auto target = dir.path() / "doc.bin";
    testsupport::writeFile(target, std::string(1000, 'x'));
    ::chmod(target.c_str(), 0640);
    ASSERT_TRUE(platform::writeFileAtomically(target, "short"));
    EXPECT_EQ(readFile(target), "short");
    struct stat st {};
    ::stat(target.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(Files, FailedAtomicWriteLeavesTheTargetAlone) {
    std::string error;
    EXPECT_FALSE(platform::writeFileAtomically("/no/such/folder/doc.bin", "x", &error));
    EXPECT_FALSE(error.empty());
}

// A plain file where the folder should be refuses new files to every user,
// the superuser too.
TEST(Files, NothingIsCreatedWhereTheFolderIsAPlainFile) {
    TempDir dir;
    const auto notAFolder = dir.path() / "plain";
    testsupport::writeFile(notAFolder, "kept");
    std::string error;
    EXPECT_FALSE(platform::writeFileAtomically(notAFolder / "doc.bin", "x", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(platform::createUniqueFile(notAFolder, "Zbw", ".tmp"));
    error.clear();
    EXPECT_FALSE(platform::createPrivateFolder(notAFolder, "Zbc", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(readFile(notAFolder), "kept");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(Files, AtomicWriterInPiecesReplacesOnlyOnCommit) {
    TempDir dir;
    auto target = dir.path() / "doc.bin";
    testsupport::writeFile(target, "old");
    {
        platform::AtomicFileWriter file(target);
        ASSERT_TRUE(file.write("new "));
        ASSERT_TRUE(file.write("content"));
        EXPECT_EQ(readFile(target), "old");
    } // dropped without commit
    EXPECT_EQ(readFile(target), "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
    platform::AtomicFileWriter file(target);
    ASSERT_TRUE(file.write("new ") && file.write("content") && file.commit());
    EXPECT_EQ(readFile(target), "new content");
    EXPECT_FALSE(file.write("more"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(Files, ReadWholeFileRefusesMissingAndOversizedFiles) {
    TempDir dir;
    testsupport::writeFile(dir.path() / "f", "12345");
    EXPECT_EQ(platform::readWholeFile(dir.path() / "f").value_or("?"), "12345");
    EXPECT_FALSE(platform::readWholeFile(dir.path() / "missing"));
    std::string error;
    EXPECT_FALSE(platform::readWholeFile(dir.path() / "f", &error, 4));
    EXPECT_EQ(error, "File too large");
}

TEST(Files, UniqueFilesAreNewAndDistinct) {
    TempDir dir;
    auto a = platform::createUniqueFile(dir.path(), "Zbw", ".tmp");
    auto b = platform::createUniqueFile(dir.path(), "Zbw", ".tmp");
    ASSERT_TRUE(a && b);
    EXPECT_NE(*a, *b);
    EXPECT_TRUE(std::filesystem::exists(*a));
    EXPECT_EQ(a->filename().string().substr(0, 3), "Zbw");
    EXPECT_EQ(a->extension(), ".tmp");
    EXPECT_FALSE(platform::createUniqueFile("/no/such/folder", "Zbw", ".tmp"));
}

TEST(Files, UniqueFilesMadeFromManyThreadsAtOnceAreAllDistinct) {
    TempDir dir;
    constexpr int threads = 8, perThread = 100;
    std::vector<std::vector<std::filesystem::path>> made(threads);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&, t] {
            for (int i = 0; i < perThread; ++i)
                if (auto name = platform::createUniqueFile(dir.path(), "Zbw", ".tmp"))
                    made[static_cast<size_t>(t)].push_back(*name);
        });
    for (auto& worker : workers)
        worker.join();
    std::set<std::filesystem::path> distinct;
    for (const auto& names : made) {
        EXPECT_EQ(names.size(), size_t(perThread));
        distinct.insert(names.begin(), names.end());
    }
    EXPECT_EQ(distinct.size(), size_t(threads * perThread));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), threads * perThread);
}
