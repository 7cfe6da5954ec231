/*
 * Runs the platform's file functions against real temporary folders: atomic saves in one call or
 * in pieces, reading, unique names, the write access check and the removal of leftover
 * temporaries. The usual path is to prepare a target, save over it, then check content, mode and
 * the number of entries in the folder, where a stray temporary file would show. AtomicFileWriter
 * takes its writes first and touches the target only on commit. The tests of killed and
 * simultaneous saves add child processes and threads, which must be brought to a known point
 * before the folder is examined.
 */
#include "platform/Files.h"
#include "platform/tests/FilesTestSupport.h"

#include "testsupport/SpecialFiles.h"
#include "testsupport/TempDir.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <set>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using filestests::exitCodeOf;
using filestests::modeOf;
using testsupport::readFile;
using testsupport::TempDir;
namespace fs = std::filesystem;

namespace {

// Counts links and subfolders as entries too, but does not look inside subfolders.
long filesIn(const fs::path& folder) { return std::distance(fs::directory_iterator(folder), {}); }

} // namespace

TEST(Files, AtomicWriteReplacesWholeFileKeepsModeAndLeavesNoTemporary) {
    TempDir dir;
    auto target = dir.path() / "doc.bin";
    testsupport::writeFile(target, std::string(1000, 'x'));
    ::chmod(target.c_str(), 0640);
    // Shorter than the 1000 bytes already there, so a write in place that did not truncate would
    // leave x's at the end.
    ASSERT_TRUE(platform::writeFileAtomically(target, "short"));
    EXPECT_EQ(readFile(target), "short");
    struct stat st {};
    ::stat(target.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(Files, FailedAtomicWriteLeavesTheTargetAlone) {
    std::string error;
    // With no folder there is no place for a temporary file either; the failure must come with a
    // message.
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
    // Cleared so that the check below cannot pass on the message the failed write left.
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
    // Takes the place of the real check: it refuses whatever it is asked about and notes the path.
    // The result is an errno value, with 0 meaning that writing is allowed.
    const platform::WriteAccessCheck readOnly = [&](const fs::path& file) {
        asked.push_back(file);
        return EACCES;
    };
    std::string error;
    EXPECT_FALSE(platform::writeFileAtomically(target, "new", &error, readOnly));
    EXPECT_EQ(error, std::strerror(EACCES));
    // The constructor has no result, so the refusal shows in write and commit, and error() must
    // still give the cause after both have failed.
    platform::AtomicFileWriter pieces(target, readOnly);
    EXPECT_FALSE(pieces.write("new"));
    EXPECT_FALSE(pieces.commit());
    EXPECT_EQ(pieces.error(), std::strerror(EACCES));
    // Two entries for two saves: the one-call save and the writer each ask once, and the failed
    // write and commit do not ask again.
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
    // Mode 0444 has no write bit, but the superuser is allowed regardless, so the expected value
    // depends on who runs the test.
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
    // The first link is relative to its own folder and the second names the first, so a save
    // through linkToLink has to resolve two steps to reach real/doc.bin.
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
    // The link dangles at this point. The save must create real/later.bin and not put a plain file
    // in the link's place.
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
    // The six are real, doc.bin, again.bin, later.bin, loop-a and loop-b; the refused save added
    // nothing.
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
        // The same special file is tried again through a link and with the other writer, so the
        // refusal has to look at what the link leads to.
        const auto link = dir.path() / ("link to " + special.kind);
        fs::create_symlink(special.path, link);
        platform::AtomicFileWriter pieces(link);
        // Both calls run and both must fail: commit is reached only after a failed write, and a
        // write that succeeded would fail the check by itself.
        EXPECT_FALSE(pieces.write("new") || pieces.commit()) << special.kind;
        EXPECT_EQ(pieces.error(), platform::kNotRegularFile) << special.kind;
        EXPECT_EQ(testsupport::fileType(special.path), special.type) << special.kind;
        EXPECT_TRUE(platform::isSpecialFile(link)) << special.kind;
    }
    // One link was added for each special file, hence twice their number.
    EXPECT_EQ(filesIn(dir.path()), 2 * static_cast<long>(specials.size())) << "no temporary file is left";

    // One put in the target's place while the writer wrote.
    const auto target = dir.path() / "doc.bin";
    // Nothing is at the target yet, so the writer starts normally. The FIFO arrives after the
    // write, which shows that commit examines the target again before it replaces it.
    platform::AtomicFileWriter file(target);
    ASSERT_TRUE(file.write("new"));
    ASSERT_EQ(::mkfifo(target.c_str(), 0600), 0);
    EXPECT_FALSE(file.commit());
    EXPECT_EQ(file.error(), platform::kNotRegularFile);
    EXPECT_EQ(testsupport::fileType(target), S_IFIFO);
    EXPECT_FALSE(platform::isSpecialFile(dir.path() / "missing"));
}

namespace {

// A writer of the target in a process of its own, which holds its temporary
// file until it is killed or told to commit.
class WriterProcess {
public:
    // Forks the writer and returns once the child has tried its write, so its temporary file can
    // be looked for straight away. The child reports through the pipe started, then blocks on the
    // pipe go until commit() sends it a byte or kill() ends it.
    explicit WriterProcess(const fs::path& target) {
        int started[2], go[2];
        if (::pipe(started) != 0 || ::pipe(go) != 0)
            throw std::runtime_error("pipe");
        pid_ = ::fork();
        if (pid_ == 0) {
            platform::AtomicFileWriter writer(target);
            const bool written = writer.write("a second instance's save");
            char c = 1;
            (void)::write(started[1], &c, 1);
            (void)::read(go[0], &c, 1);
            ::_exit(written && writer.commit() ? 0 : 1);
        }
        ::close(started[1]);
        ::close(go[0]);
        // The parent has closed its own writing end, so a child that dies early ends this read
        // instead of leaving it to wait for good.
        char c = 0;
        (void)::read(started[0], &c, 1);
        ::close(started[0]);
        go_ = go[1];
    }
    // A child still waiting is told to commit, so a test that stops early at a failed ASSERT
    // leaves no process blocked or unreaped. Note that this replaces the target as well.
    ~WriterProcess() {
        if (!ended_)
            commit();
    }
    // Tells it to commit; true when its commit succeeded.
    bool commit() {
        // The value does not matter; the arrival of a byte is what wakes the child.
        const char c = 1;
        (void)::write(go_, &c, 1);
        return end();
    }
    // SIGKILL cannot be caught, so the child's writer never runs its destructor and the temporary
    // file stays behind, as after a crash. The false that end() returns is expected here and
    // dropped.
    void kill() {
        ::kill(pid_, SIGKILL);
        end();
    }

private:
    // Closes the pipe and reaps the child, so it may run only once: afterwards go_ and pid_ no
    // longer stand for anything of ours. ended_ records that for the destructor. True only if the
    // child exited with 0.
    bool end() {
        ::close(go_);
        ended_ = true;
        return exitCodeOf(pid_) == 0;
    }

    pid_t pid_ = -1;
    int go_ = -1;
    bool ended_ = false;
};

// Shows what a step added to the folder. Paths are compared as written, not by the file they lead
// to, so known must hold paths built from the same folder path.
std::vector<fs::path> othersThan(const fs::path& folder, const std::set<fs::path>& known) {
    std::vector<fs::path> others;
    for (const auto& entry : fs::directory_iterator(folder))
        if (!known.count(entry.path()))
            others.push_back(entry.path());
    return others;
}

bool isNamedWithSixLettersAfter(const fs::path& file, const std::string& prefix) {
    const std::string name = file.filename().string();
    // The length comes first because it makes name.end() - 6 valid. After ".p.vjport.tesselo-",
    // "Ab3d5f" fits, while "Ab3d5" is too short and "Ab-d5f" has a dash.
    return name.size() == prefix.size() + 6 && name.starts_with(prefix) &&
           std::all_of(name.end() - 6, name.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

} // namespace

// A save killed before its commit leaves its hidden temporary file beside
// the document, named after it. The next save of any document in that
// folder removes it, however young, and so does the sweep at start; they
// remove the like files of other documents' killed saves too, and nothing
// else: not the partial files other programs name alike, not a link, not
// another user's file, not a file that a writer alive in another process or
// in this one still holds.
TEST(Files, TemporaryFilesOfKilledSavesGoAtTheNextSaveInTheirFolderOrTheSweep) {
    // The names in kept are near misses. Those of the first case lack the mark, have five or seven
    // characters after it, have a dash among them, lack the leading dot, carry on after the
    // letters or have no document name. Those in ofOtherKilledSaves fit the pattern in full and
    // must go, whichever document they are named after.
    const struct {
        std::string target;
        std::string temporaryPrefix;
        std::vector<const char*> kept;
        std::vector<const char*> ofOtherKilledSaves;
    } cases[] = {
        {"p.vjport",
         ".p.vjport.tesselo-",
         {".p.vjport.backup", ".p.vjport.Backup", ".p.vjport.tesselo-Ab3d5", ".p.vjport.tesselo-Ab3d5f7",
          ".p.vjport.tesselo-Ab-d5f", "p.vjport.tesselo-Ab3d5f", ".p.vjport.tesselo-AbCdEf.x", "..tesselo-Ab3d5f"},
         {".other.vjmos.tesselo-Ab3d5f"}},
        {"plan.vjmos",
         ".plan.vjmos.tesselo-",
         {".plan.vjmos.v2copy", ".plan.vjmos.Ab3d5f"},
         {".d.vjdes.tesselo-Ab3d5f", ".plan.vjmos.tesselo-000000"}},
        // Too long for the mark and the letters to follow it whole.
        {std::string(244, 'n') + ".vjDes", "." + std::string(239, 'n') + ".tesselo-", {}, {}},
    };
    // In the last case the document's name has 250 characters, so the whole temporary name would
    // need 1 + 250 + 9 + 6 = 266, above the 255 that common file systems allow. Cut to 239 it
    // comes to 1 + 239 + 9 + 6 = 255.
    for (const auto& c : cases) {
        for (const bool atStart : {false, true}) {
            SCOPED_TRACE(c.target.substr(0, 20) + (atStart ? " at start" : " by a save"));
            TempDir dir;
            const auto target = dir.path() / c.target;
            testsupport::writeFile(target, "old");
            // Gathers whatever the removal must spare, for the check at the end and for telling
            // new files from old ones.
            std::set<fs::path> kept{target};
            for (const char* name : c.kept) {
                testsupport::writeFile(dir.path() / name, "not ours to remove");
                kept.insert(dir.path() / name);
            }
            for (const char* name : c.ofOtherKilledSaves)
                testsupport::writeFile(dir.path() / name, "left behind");
            // The name fits the pattern in full, so only its being a link can spare it.
            const auto link = dir.path() / (c.temporaryPrefix + "Link12");
            fs::create_symlink(c.target, link);
            kept.insert(link);
            if (::geteuid() == 0) {
                // This name fits as well and only the owner differs. Giving a file away takes the
                // superuser, so other users run the case without it.
                const auto othersFile = dir.path() / (c.temporaryPrefix + "Other1");
                testsupport::writeFile(othersFile, "another user's");
                ASSERT_EQ(::chown(othersFile.c_str(), 65534, 65534), 0);
                kept.insert(othersFile);
            }

            WriterProcess killed(target);
            killed.kill();
            const std::vector<fs::path> leftBehind = othersThan(dir.path(), kept);
            // The planted leftovers plus the one file of the writer just killed.
            ASSERT_EQ(leftBehind.size(), c.ofOtherKilledSaves.size() + 1);
            const auto killedFile = std::find_if(leftBehind.begin(), leftBehind.end(), [&](const fs::path& file) {
                return isNamedWithSixLettersAfter(file, c.temporaryPrefix);
            });
            ASSERT_NE(killedFile, leftBehind.end()) << "a killed save leaves its file named after the document";
            // Taken before the second writer starts, so that its temporary file can be told from
            // the leftovers.
            std::set<fs::path> known = kept;
            known.insert(leftBehind.begin(), leftBehind.end());
            WriterProcess secondInstance(target);
            const std::vector<fs::path> beingWritten = othersThan(dir.path(), known);
            ASSERT_EQ(beingWritten.size(), 1u);
            // From here two writers hold temporary files for the same target, one in another
            // process and one in this one. The removal has to recognise both as alive.
            platform::AtomicFileWriter live(target);
            ASSERT_TRUE(live.write("still writing"));

            // The save goes to a different document, which shows that the clean-up covers the
            // folder and not just the document being saved.
            if (atStart)
                platform::removeLeftBehindTemporaries(dir.path());
            else
                ASSERT_TRUE(platform::writeFileAtomically(dir.path() / "another.vjDes", "new"));
            for (const auto& file : leftBehind)
                EXPECT_FALSE(fs::exists(file)) << file.filename();
            // symlink_status looks at the link itself; plain exists would answer for the file it
            // leads to.
            for (const auto& file : kept)
                EXPECT_TRUE(fs::exists(fs::symlink_status(file))) << file.filename();
            // The two commits run one after the other, and each replaces the target with its own
            // content, so the later one stands.
            EXPECT_TRUE(secondInstance.commit()) << "the live writer's file stays";
            EXPECT_EQ(readFile(target), "a second instance's save");
            EXPECT_TRUE(live.commit());
            EXPECT_EQ(readFile(target), "still writing");
            // Both live temporaries have become the target by now. Only the save of another.vjDes
            // adds an entry, hence the one more when not at start.
            EXPECT_EQ(filesIn(dir.path()), static_cast<long>(kept.size()) + (atStart ? 0 : 1));
        }
    }
}

// A writer makes its file, then locks it; a sweep in between finds its
// lock free. Neither may lose a save to the other.
TEST(Files, SavesAndSweepsAtOnceInOneFolderLoseNoSave) {
    TempDir dir;
    constexpr int writers = 4, savesEach = 200;
    std::atomic<bool> saving{true};
    // Sweeps without a pause for as long as the saves last, to land as often as possible between
    // the making of a file and its locking.
    std::thread sweeper([&] {
        while (saving)
            platform::removeLeftBehindTemporaries(dir.path());
    });
    std::atomic<int> lost{0};
    std::vector<std::thread> threads;
    for (int w = 0; w < writers; ++w)
        threads.emplace_back([&, w] {
            const auto target = dir.path() / ("doc" + std::to_string(w) + ".vjPort");
            for (int i = 0; i < savesEach; ++i) {
                // A new writer for each save, so 4 * 200 = 800 temporary files are made and locked
                // while the sweeps run.
                platform::AtomicFileWriter file(target);
                if (!file.write(std::to_string(i)) || !file.commit())
                    ++lost;
            }
        });
    for (auto& thread : threads)
        thread.join();
    // Cleared only after the writers are joined, so their last saves meet sweeps too.
    saving = false;
    sweeper.join();
    EXPECT_EQ(lost, 0);
    // One document for each writer and no temporary file besides.
    EXPECT_EQ(filesIn(dir.path()), writers);
}

// A save replaces the file: the new one takes the old one's owner and group
// where this process may give them, its permission bits (set-group bit too)
// in any case.
TEST(Files, AReplacedFileKeepsItsOwnerGroupAndMode) {
    TempDir dir;
    const auto target = dir.path() / "doc.vjPort";
    testsupport::writeFile(target, "old");
    uid_t owner = ::geteuid();
    gid_t group = ::getegid();
    // The superuser may give the file to any ids, even ones without an account. Another user can
    // only pass it to a group they belong to, so a second group is looked for and the test is
    // skipped when there is none.
    if (::geteuid() == 0) {
        owner = 1234;
        group = 4321;
    } else {
        // The first call, with size 0, only returns the number of groups; the second fills the
        // list.
        std::vector<gid_t> groups(static_cast<size_t>(::getgroups(0, nullptr)));
        groups.resize(static_cast<size_t>(::getgroups(static_cast<int>(groups.size()), groups.data())));
        for (const gid_t other : groups)
            if (other != ::getegid())
                group = other;
        if (group == ::getegid())
            GTEST_SKIP() << "this user has no second group to give the file";
    }
    ASSERT_EQ(::chown(target.c_str(), owner, group), 0);
    // Comes after the chown, since a change of owner or group can clear the set-group bit.
    ASSERT_EQ(::chmod(target.c_str(), 02664), 0);
    // The second round saves over the result of the first, so owner, group and mode must survive
    // two replacements in a row.
    for (const bool inPieces : {false, true}) {
        if (inPieces) {
            platform::AtomicFileWriter file(target);
            ASSERT_TRUE(file.write("in ") && file.write("pieces") && file.commit());
        } else {
            ASSERT_TRUE(platform::writeFileAtomically(target, "whole"));
        }
        struct stat replaced {};
        ASSERT_EQ(::stat(target.c_str(), &replaced), 0);
        EXPECT_EQ(replaced.st_uid, owner) << inPieces;
        EXPECT_EQ(replaced.st_gid, group) << inPieces;
        EXPECT_EQ(replaced.st_mode & 07777, 02664u) << inPieces;
    }
    EXPECT_EQ(readFile(target), "in pieces");
}

TEST(Files, AtomicWriterInPiecesReplacesOnlyOnCommit) {
    TempDir dir;
    auto target = dir.path() / "doc.bin";
    testsupport::writeFile(target, "old");
    {
        platform::AtomicFileWriter file(target);
        ASSERT_TRUE(file.write("new "));
        ASSERT_TRUE(file.write("content"));
        // The pieces have gone to the temporary file; a reader of the target still sees the old
        // content.
        EXPECT_EQ(readFile(target), "old");
    } // dropped without commit
    EXPECT_EQ(readFile(target), "old");
    // Leaving the scope without a commit must also remove the temporary file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
    platform::AtomicFileWriter file(target);
    ASSERT_TRUE(file.write("new ") && file.write("content") && file.commit());
    EXPECT_EQ(readFile(target), "new content");
    // A commit uses the writer up: a later write is refused and, as the count below shows, makes
    // no new temporary file.
    EXPECT_FALSE(file.write("more"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(Files, ReadWholeFileRefusesMissingAndOversizedFiles) {
    TempDir dir;
    testsupport::writeFile(dir.path() / "f", "12345");
    EXPECT_EQ(platform::readWholeFile(dir.path() / "f").value_or("?"), "12345");
    EXPECT_FALSE(platform::readWholeFile(dir.path() / "missing"));
    std::string error;
    // The limit is 4 bytes and the file has 5, so it is refused as a whole and not cut to fit.
    EXPECT_FALSE(platform::readWholeFile(dir.path() / "f", &error, 4));
    EXPECT_EQ(error, "File too large");
}

TEST(Files, UniqueFilesAreNewAndDistinct) {
    TempDir dir;
    auto a = platform::createUniqueFile(dir.path(), "Zbw", ".tmp");
    auto b = platform::createUniqueFile(dir.path(), "Zbw", ".tmp");
    ASSERT_TRUE(a && b);
    EXPECT_NE(*a, *b);
    // The file is made by the call itself, which keeps the name from being handed out again.
    EXPECT_TRUE(std::filesystem::exists(*a));
    EXPECT_EQ(a->filename().string().substr(0, 3), "Zbw");
    EXPECT_EQ(a->extension(), ".tmp");
    EXPECT_FALSE(platform::createUniqueFile("/no/such/folder", "Zbw", ".tmp"));
}

TEST(Files, UniqueFilesMadeFromManyThreadsAtOnceAreAllDistinct) {
    TempDir dir;
    constexpr int threads = 8, perThread = 100;
    // Has its full size before the threads start, so each thread appends to a vector of its own
    // and no lock is needed.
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
        // Checked for each thread, so a failed creation shows here and is not mistaken for a
        // duplicate name below.
        EXPECT_EQ(names.size(), size_t(perThread));
        distinct.insert(names.begin(), names.end());
    }
    // A name handed out twice would collapse in the set and bring the number below 8 * 100 = 800.
    EXPECT_EQ(distinct.size(), size_t(threads * perThread));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), threads * perThread);
}

// A new file takes what the umask leaves, and learning the mask never
// changes it: a file another thread makes meanwhile keeps the mask too.
TEST(Files, NewFilesTakeTheUmaskWhichStaysAsItWasMeanwhile) {
    TempDir dir;
    // The mask belongs to the whole process, so the old one is kept and put back at the end. With
    // 027, a file asked for with 0666 gets 0666 & ~027 = 0640.
    const mode_t before = ::umask(027);
    std::atomic<bool> saving = true;
    std::thread other([&] {
        for (int i = 0; saving; ++i) {
            // Uses 50 names in turn. The old file is removed first because the mask applies only
            // when open creates a file; an existing one would keep its mode and show nothing.
            const fs::path file = dir.path() / ("other" + std::to_string(i % 50));
            fs::remove(file);
            const int fd = ::open(file.c_str(), O_CREAT | O_WRONLY, 0666);
            ASSERT_GE(fd, 0);
            ::close(fd);
            EXPECT_EQ(modeOf(file), 0640u);
        }
    });
    for (int i = 0; i < 300; ++i) {
        // A new name each time, so there is no earlier file whose mode the save could take over.
        const fs::path target = dir.path() / ("new" + std::to_string(i));
        ASSERT_TRUE(platform::writeFileAtomically(target, "x"));
        EXPECT_EQ(modeOf(target), 0640u);
    }
    // Ends the other thread's loop, which has to be joined before the mask is put back, or its
    // last files would be made under the old one.
    saving = false;
    other.join();
    ::umask(before);
}
