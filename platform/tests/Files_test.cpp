#include "platform/Files.h"

#include "testsupport/SpecialFiles.h"
#include "testsupport/TempDir.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <gtest/gtest.h>
#include <set>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using testsupport::readFile;
using testsupport::TempDir;
namespace fs = std::filesystem;

namespace {

long filesIn(const fs::path& folder) { return std::distance(fs::directory_iterator(folder), {}); }

mode_t modeOf(const fs::path& file) {
    struct stat st {};
    ::stat(file.c_str(), &st);
    return st.st_mode & 07777;
}

} // namespace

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

// The superuser may write any file whatever its mode, so the writers'
// refusal is shown through the access check they take: it must hold for
// every user.
TEST(Files, AnExistingTargetThisUserMayNotWriteIsRefusedBeforeAnythingIsWritten) {
    TempDir dir;
    const auto target = dir.path() / "doc.bin";
    testsupport::writeFile(target, "protected");
    std::vector<fs::path> asked;
    const platform::WriteAccessCheck readOnly = [&](const fs::path& file) {
        asked.push_back(file);
        return EACCES;
    };
    std::string error;
    EXPECT_FALSE(platform::writeFileAtomically(target, "new", &error, readOnly));
    EXPECT_EQ(error, std::strerror(EACCES));
    platform::AtomicFileWriter pieces(target, readOnly);
    EXPECT_FALSE(pieces.write("new"));
    EXPECT_FALSE(pieces.commit());
    EXPECT_EQ(pieces.error(), std::strerror(EACCES));
    EXPECT_EQ(asked, (std::vector<fs::path>{target, target}));
    EXPECT_EQ(readFile(target), "protected");
    EXPECT_EQ(filesIn(dir.path()), 1);

    // A new file is made without asking.
    EXPECT_TRUE(platform::writeFileAtomically(dir.path() / "new.bin", "x", nullptr, readOnly));
    EXPECT_EQ(asked.size(), 2u);
}

TEST(Files, TheAccessCheckRefusesAReadOnlyFileToEveryUserButTheSuperuser) {
    TempDir dir;
    const auto file = dir.path() / "doc.bin";
    EXPECT_EQ(platform::writeAccessError(file), 0) << "no file there yet";
    testsupport::writeFile(file, "x");
    EXPECT_EQ(platform::writeAccessError(file), 0);
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    EXPECT_EQ(platform::writeAccessError(file), ::geteuid() == 0 ? 0 : EACCES);
}

TEST(Files, WritingThroughLinksReplacesTheFileTheyNameAndKeepsTheLinks) {
    TempDir dir;
    fs::create_directory(dir.path() / "real");
    const auto file = dir.path() / "real" / "doc.bin";
    testsupport::writeFile(file, "old");
    ::chmod(file.c_str(), 0640);
    const auto link = dir.path() / "doc.bin";
    const auto linkToLink = dir.path() / "again.bin";
    fs::create_symlink("real/doc.bin", link);
    fs::create_symlink(link, linkToLink);

    ASSERT_TRUE(platform::writeFileAtomically(linkToLink, "new"));
    EXPECT_EQ(readFile(file), "new");
    EXPECT_EQ(modeOf(file), 0640u);
    EXPECT_EQ(fs::read_symlink(link), "real/doc.bin");
    EXPECT_EQ(fs::read_symlink(linkToLink), link);
    platform::AtomicFileWriter pieces(link);
    ASSERT_TRUE(pieces.write("in pieces") && pieces.commit());
    EXPECT_EQ(readFile(file), "in pieces");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(filesIn(dir.path() / "real"), 1) << "no temporary file left beside the file";

    // A link to a file that is not there yet makes it.
    fs::create_symlink("real/later.bin", dir.path() / "later.bin");
    ASSERT_TRUE(platform::writeFileAtomically(dir.path() / "later.bin", "made"));
    EXPECT_EQ(readFile(dir.path() / "real" / "later.bin"), "made");
    EXPECT_TRUE(fs::is_symlink(dir.path() / "later.bin"));

    // Links that name each other lead nowhere.
    fs::create_symlink("loop-b", dir.path() / "loop-a");
    fs::create_symlink("loop-a", dir.path() / "loop-b");
    std::string error;
    EXPECT_FALSE(platform::writeFileAtomically(dir.path() / "loop-a", "x", &error));
    EXPECT_EQ(error, std::strerror(ELOOP));
    EXPECT_TRUE(fs::is_symlink(dir.path() / "loop-a"));
    EXPECT_EQ(filesIn(dir.path()), 6);
}

// Renamed over, a device (as the superuser, a real one) or a FIFO would
// become a plain file.
TEST(Files, ATargetThatIsNotARegularFileIsRefusedAndStaysWhatItIs) {
    TempDir dir;
    const auto specials = testsupport::makeSpecialFiles(dir.path());
    for (const auto& special : specials) {
        std::string error;
        EXPECT_FALSE(platform::writeFileAtomically(special.path, "new", &error)) << special.kind;
        EXPECT_EQ(error, platform::kNotRegularFile) << special.kind;
        const auto link = dir.path() / ("link to " + special.kind);
        fs::create_symlink(special.path, link);
        platform::AtomicFileWriter pieces(link);
        EXPECT_FALSE(pieces.write("new") || pieces.commit()) << special.kind;
        EXPECT_EQ(pieces.error(), platform::kNotRegularFile) << special.kind;
        EXPECT_EQ(testsupport::fileType(special.path), special.type) << special.kind;
        EXPECT_TRUE(platform::isSpecialFile(link)) << special.kind;
    }
    EXPECT_EQ(filesIn(dir.path()), 2 * static_cast<long>(specials.size())) << "no temporary file is left";

    // One put in the target's place while the writer wrote.
    const auto target = dir.path() / "doc.bin";
    platform::AtomicFileWriter file(target);
    ASSERT_TRUE(file.write("new"));
    ASSERT_EQ(::mkfifo(target.c_str(), 0600), 0);
    EXPECT_FALSE(file.commit());
    EXPECT_EQ(file.error(), platform::kNotRegularFile);
    EXPECT_EQ(testsupport::fileType(target), S_IFIFO);
    EXPECT_FALSE(platform::isSpecialFile(dir.path() / "missing"));
}

namespace {

void age(const fs::path& file, time_t seconds) {
    const timespec times[2] = {{::time(nullptr) - seconds, 0}, {::time(nullptr) - seconds, 0}};
    ::utimensat(AT_FDCWD, file.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

} // namespace

// A write killed before its commit leaves its hidden temporary file beside
// the document; the next save of the document removes it once no one has
// written it for ten minutes, and nothing else.
TEST(Files, ASaveRemovesTheTemporaryFilesOfKilledWritesOfTheSameDocument) {
    TempDir dir;
    const auto target = dir.path() / "doc.bin";
    testsupport::writeFile(target, "old");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        platform::AtomicFileWriter killed(target);
        killed.write("half");
        ::_exit(0); // as if killed: no commit, no clean-up
    }
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    std::vector<fs::path> leftBehind;
    for (const auto& entry : fs::directory_iterator(dir.path()))
        if (entry.path() != target)
            leftBehind.push_back(entry.path());
    ASSERT_EQ(leftBehind.size(), 1u);
    EXPECT_EQ(leftBehind[0].filename().string().rfind(".doc.bin.", 0), 0u);
    age(leftBehind[0], 11 * 60);

    // Old files that only look alike, and a fresh one that a live writer may be writing.
    const std::vector<std::string> kept = {".doc.bin.Ab3d5",  ".doc.bin.Ab3d5f7", ".doc.bin.Ab-d5f", "doc.bin.Ab3d5f",
                                           ".doc.bin.AbCdEf.x", ".other.bin.Ab3d5f", ".doc.bin.fresh1"};
    for (const auto& name : kept) {
        testsupport::writeFile(dir.path() / name, "not ours to remove");
        if (name != ".doc.bin.fresh1")
            age(dir.path() / name, 11 * 60);
    }
    fs::create_symlink("doc.bin", dir.path() / ".doc.bin.Link12");
    age(dir.path() / ".doc.bin.Link12", 11 * 60);
    platform::AtomicFileWriter live(target);
    ASSERT_TRUE(live.write("still writing"));

    ASSERT_TRUE(platform::writeFileAtomically(target, "new"));
    EXPECT_EQ(readFile(target), "new");
    EXPECT_FALSE(fs::exists(leftBehind[0]));
    for (const auto& name : kept)
        EXPECT_TRUE(fs::exists(dir.path() / name)) << name;
    EXPECT_TRUE(fs::is_symlink(dir.path() / ".doc.bin.Link12"));
    EXPECT_TRUE(live.commit()) << "the live writer's file stays";
    EXPECT_EQ(readFile(target), "still writing");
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
