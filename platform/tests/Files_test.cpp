#include "platform/Files.h"

#include "testsupport/TempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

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
