/*
 * Checks the store file in both directions: u16, u32, header and text build the exact bytes that
 * Cache must write and that Restore must accept or refuse. The fixture's tests work in its
 * temporary folder, mostly on one path, and compare whole files, entries by position and the names
 * left in the folder. Several failure tests first put an old document or old entries in place, so
 * that a partial change would show. The longest test holds Restore against a second store filled
 * through SetVariable, and the last one gives storefile::read a stream directly.
 */
#include "core/model/StoreFile.h"

#include "core/model/StoreKey.h"
#include "core/model/clsMemMan.h"
#include "platform/RunTimeError.h"
#include "testsupport/TempDir.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <numeric>
#include <random>
#include <set>
#include <sstream>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

using core::Currency;
using core::Date;
using core::Null;
using core::ObjectRef;
using core::Variant;

namespace {

constexpr int InvalidFileFormat = static_cast<int>(ErrorNumber::InvalidFileFormat);
constexpr int InputPastEndOfFile = static_cast<int>(ErrorNumber::InputPastEndOfFile);

// Low byte first, whatever the machine's own order: 0x200C becomes the bytes 0C 20.
std::string u16(uint16_t v) { return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }
std::string u32(uint32_t v) { return u16(static_cast<uint16_t>(v & 0xFFFF)) + u16(static_cast<uint16_t>(v >> 16)); }
// Twenty bytes: the table tag, the number of dimensions, then a count and a lower bound for each
// dimension, columns before rows. The column count includes the name column, so a store of one
// value column has 2.
std::string header(uint32_t columns, uint32_t rows) {
    return u16(0x200C) + u16(2) + u32(columns) + u32(0) + u32(rows) + u32(0);
}
// For texts below 65535 bytes only: the count is cut to 16 bits, and 0xFFFF announces a 32-bit
// count instead.
std::string text(const std::string& s) { return u16(8) + u16(static_cast<uint16_t>(s.size())) + s; }

// The kinds of event (inotify's masks, added together) that happened in the
// folder and its files while the action ran. The kernel queues each event in
// the call that causes it, so all are there when the action returns.
uint32_t folderEventsDuring(const std::filesystem::path& folder, const std::function<void()>& action) {
    // Non-blocking, so that the reading loop below ends when the queue is empty instead of waiting
    // for another event.
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch < 0 || inotify_add_watch(watch, folder.c_str(), IN_ALL_EVENTS) < 0) {
        ADD_FAILURE() << "cannot watch " << folder;
        return 0;
    }
    action();
    uint32_t seen = 0;
    // Aligned for inotify_event because the events are read in place through a cast pointer; one
    // read may return several of them.
    alignas(inotify_event) char buffer[4096];
    for (ssize_t n; (n = read(watch, buffer, sizeof buffer)) > 0;)
        for (const char* at = buffer; at < buffer + n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            seen |= event->mask;
            // Events differ in length: each is followed by len bytes of file name, which must be
            // skipped to reach the next.
            at += sizeof(inotify_event) + event->len;
        }
    close(watch);
    return seen;
}

class StoreFileTest : public testing::Test {
protected:
    // The default name lets writing, caching and restoring in one test meet at the same file.
    std::string path(const std::string& name = "store.vjPort") const { return dir.file(name); }
    // Returns the file's bytes even when Cache failed, as EXPECT_TRUE does not stop the test; the
    // comparison in the caller then fails too.
    std::string cached(clsMemMan& store) {
        EXPECT_TRUE(store.Cache(path()));
        return testsupport::readFile(path());
    }
    // Shows whether a temporary file was left beside the document. The order of the names is
    // unspecified, so comparing with a list is reliable only for a single file.
    std::vector<std::string> filesInDir() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            names.push_back(entry.path().filename().string());
        return names;
    }

    // GoogleTest builds a new fixture for each test, so each one has its own TempDir.
    testsupport::TempDir dir;
};

} // namespace

TEST_F(StoreFileTest, OneTextEntryIsThirtyBytesColumnsRecordFirst) {
    clsMemMan store;
    ASSERT_TRUE(store.SetVariableEx("a", "b"));
    // 20 bytes of header and two cells of 5 bytes: a tag, a count and one character.
    const std::string expected = header(2, 1) + text("a") + text("b");
    EXPECT_EQ(expected.size(), 30u);
    EXPECT_EQ(cached(store), expected);
}

TEST_F(StoreFileTest, EveryValueTypeRoundTrips) {
    clsMemMan store;
    store.Columns(12);
    // The length is given because the text starts with a zero byte, which would otherwise end it
    // at once.
    const std::string binary("\0\xff\r\n\x80z", 6);
    // The smallest int32_t is written as a subtraction because 2147483648 does not fit an int, so
    // negating it would not give an int literal.
    const std::vector<Variant> values{Variant(),
                                      Variant(Null{}),
                                      Variant(int16_t(-32768)),
                                      Variant(int32_t(-2147483647 - 1)),
                                      Variant(1.5f),
                                      Variant(-0.1),
                                      Variant(Currency{-12345678901234}),
                                      Variant(Date{45000.75}),
                                      Variant(true),
                                      Variant(false),
                                      Variant(uint8_t(200)),
                                      Variant(binary)};
    ASSERT_TRUE(store.SetVariable("All types", values));
    ASSERT_TRUE(store.Cache(path()));

    clsMemMan restored;
    ASSERT_TRUE(restored.Restore(path()));
    EXPECT_EQ(restored.Columns(), 12);
    // Restoring named rows counts as storing values, so the store is dirty although nobody changed
    // it after the read.
    EXPECT_TRUE(restored.IsDirty());
    std::vector<Variant> read(12);
    ASSERT_TRUE(restored.GetVariable("all TYPES", read));
    EXPECT_EQ(read, values);
    EXPECT_EQ(restored.GetVariableByIndex(0), "All types");
}

TEST_F(StoreFileTest, TextsFrom65535BytesOnCarryA32BitCount) {
    // The lengths lie on both sides of the switch: 65534 is the last that fits the 16-bit count,
    // since 65535 is itself the mark for the longer form.
    for (size_t length : {65534u, 65535u, 65536u, 300000u}) {
        clsMemMan store;
        const std::string big(length, 'x');
        ASSERT_TRUE(store.SetVariableEx("p", big));
        const std::string bytes = cached(store);
        const std::string prefix = length >= 65535 ? u16(8) + u16(0xFFFF) + u32(static_cast<uint32_t>(length))
                                                   : u16(8) + u16(static_cast<uint16_t>(length));
        // The value's cell starts after the header's 20 bytes and the 5 of the name "p".
        EXPECT_EQ(bytes.substr(20 + 5, prefix.size()), prefix) << length;
        EXPECT_EQ(bytes.size(), 20 + 5 + prefix.size() + length);

        clsMemMan restored;
        ASSERT_TRUE(restored.Restore(path()));
        EXPECT_EQ(restored.GetVariableEx("p"), big);
    }
}

TEST_F(StoreFileTest, FreedAndUntouchedRowsAreWrittenButNotRestored) {
    clsMemMan empty;
    empty.Columns(3);
    // A store that never held an entry still has row 0, so the file has one row: an empty name and
    // three empty values, each just a tag of 0.
    EXPECT_EQ(cached(empty), header(4, 1) + u16(0) + u16(0) + u16(0) + u16(0));
    clsMemMan restored;
    ASSERT_TRUE(restored.Restore(path()));
    EXPECT_EQ(restored.Columns(), 3);
    EXPECT_EQ(restored.VariableCount(), -1);
    // The only row had an empty name and was skipped, so no value was stored.
    EXPECT_FALSE(restored.IsDirty());

    clsMemMan store;
    for (const char* name : {"one", "two", "three"})
        ASSERT_TRUE(store.SetVariableEx(name, name));
    ASSERT_TRUE(store.DeleteVariable("two"));
    // An empty name sorts before the others, hence position 0 below. In the file it is a text of
    // count 0, which differs from the empty cell that marks a freed row.
    ASSERT_TRUE(store.SetVariableEx("   ", "blank name")); // a name of length 0 is a real entry
    ASSERT_TRUE(store.Cache(path()));
    // Restored over the earlier three-column content: GetValueByIndex would raise unless the
    // column count had gone back to the file's one.
    ASSERT_TRUE(restored.Restore(path()));
    EXPECT_EQ(restored.VariableCount(), 2);
    EXPECT_EQ(restored.GetVariableByIndex(0), "");
    EXPECT_EQ(restored.GetValueByIndex(0), "blank name");
    EXPECT_EQ(restored.GetVariableEx("three"), "three");
}

TEST_F(StoreFileTest, RowsSharingAKeyKeepTheFirstSpellingAndTheLastValues) {
    // " ROSE " trims to the same key as "Rose", so the third row replaces the first one's value.
    // Three rows are declared, and reading stops after them whatever follows.
    testsupport::writeFile(path(), header(2, 3) + text("Rose") + text("1") + text("x") + text("2") + text(" ROSE ") +
                                       text("3") + "trailing bytes are ignored");
    clsMemMan store;
    ASSERT_TRUE(store.Restore(path()));
    // One less than the number of entries, so this means two: rose and x.
    EXPECT_EQ(store.VariableCount(), 1);
    EXPECT_EQ(store.GetVariableByIndex(0), "Rose");
    EXPECT_EQ(store.GetVariableEx("rose"), "3");
}

TEST_F(StoreFileTest, CacheReplacesALongerFileWhole) {
    // Much longer than the new content, so any part of it that was not replaced would show in the
    // comparison.
    testsupport::writeFile(path(), std::string(5000, 'Z'));
    chmod(path().c_str(), 0640);
    clsMemMan store;
    ASSERT_TRUE(store.SetVariableEx("a", "1"));
    ASSERT_TRUE(store.SetVariableEx("b", "2"));
    const std::string bytes = cached(store);
    EXPECT_EQ(bytes, header(2, 2) + text("a") + text("1") + text("b") + text("2"));
    struct stat info {};
    ASSERT_EQ(stat(path().c_str(), &info), 0);
    // The rename puts a new file in place, so the old file's permissions have to be carried over
    // to it.
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    // The temporary file must be gone once it has taken the document's name.
    EXPECT_EQ(filesInDir(), std::vector<std::string>{"store.vjPort"});

    clsMemMan restored;
    ASSERT_TRUE(restored.Restore(path()));
    EXPECT_EQ(restored.VariableCount(), 1);
}

// A document holding a large picture is written a piece at a time, the hook
// asked before each piece and before the file replaces the old one: what it
// throws (a job that is to stop) ends the write with the old file as it was.
TEST_F(StoreFileTest, CacheAsksBetweenPiecesAndAThrowLeavesTheOldFile) {
    clsMemMan store;
    // Ten MiB against a CachePieceBytes of four makes pieces of 4, 4 and 2 MiB.
    ASSERT_TRUE(store.SetVariableEx("picture", std::string(10 << 20, 'p')));
    int asked = 0;
    ASSERT_TRUE(store.Cache(path(), [&asked] { ++asked; }));
    // Three pieces of the text, the small pieces around it, and the commit.
    EXPECT_GE(asked, 5);

    testsupport::writeFile(path(), "previous document");
    struct Stopped {};
    // The first call, the second, and the last, which comes when everything is written but the
    // target is not yet replaced. The count from the complete run above names the last call, since
    // the same store is written in the same pieces.
    for (const int stopAt : {1, 2, asked}) {
        int calls = 0;
        EXPECT_THROW(store.Cache(path(),
                                 [&calls, stopAt] {
                                     if (++calls == stopAt)
                                         throw Stopped{};
                                 }),
                     Stopped)
            << stopAt;
        EXPECT_EQ(testsupport::readFile(path()), "previous document") << stopAt;
        // The unfinished temporary file must be removed on the way out, also when a foreign
        // exception passes through.
        EXPECT_EQ(filesInDir(), std::vector<std::string>{"store.vjPort"}) << stopAt;
    }
}

TEST_F(StoreFileTest, AStoreHoldingAnObjectIsRefusedBeforeTheFileIsTouched) {
    // The object in the only row, and in the last of rows whose megabytes
    // of file went to the writer before it.
    for (const int rowsBefore : {0, 200000}) {
        SCOPED_TRACE(rowsBefore);
        testsupport::writeFile(path(), "previous document");
        clsMemMan store;
        store.Columns(2);
        // These rows come to more than eight million bytes of file, so the object in the last row
        // is met long after writing began.
        for (int row = 0; row < rowsBefore; ++row)
            store.SetVariable("row " + std::to_string(row), {Variant("a text of some length"), Variant(int16_t(1))});
        // The reference sits in the second value, behind a text that could be written.
        ASSERT_TRUE(store.SetVariable("a", {Variant("text"), Variant(ObjectRef(std::make_shared<clsMemMan>()))}));
        EXPECT_FALSE(store.Cache(path()));
        EXPECT_EQ(store.Error(), static_cast<int>(ErrorNumber::TypeMismatch));
        EXPECT_FALSE(store.ErrorText().empty());
        EXPECT_EQ(testsupport::readFile(path()), "previous document");
        EXPECT_EQ(filesInDir(), std::vector<std::string>{"store.vjPort"});
    }
}

TEST_F(StoreFileTest, CacheOntoAReadOnlyDocumentFailsAndLeavesItAlone) {
    if (geteuid() == 0)
        GTEST_SKIP() << "the superuser may write read-only files; Files_test shows the writers' refusal for every "
                        "user through their access check";
    testsupport::writeFile(path(), "protected document");
    ASSERT_EQ(chmod(path().c_str(), 0444), 0);
    clsMemMan store;
    ASSERT_TRUE(store.SetVariableEx("a", "1"));
    // The folder is still writable, and a rename needs no permission on the file it replaces, so
    // the refusal has to come from checking the document itself.
    EXPECT_FALSE(store.Cache(path()));
    EXPECT_EQ(store.Error(), static_cast<int>(ErrorNumber::PathFileAccessError));
    // The system's own reason has to reach the error text, not just the number.
    EXPECT_NE(store.ErrorText().find("Permission denied"), std::string::npos) << store.ErrorText();
    EXPECT_EQ(testsupport::readFile(path()), "protected document");
    EXPECT_EQ(filesInDir(), std::vector<std::string>{"store.vjPort"});
}

TEST_F(StoreFileTest, CacheThroughALinkWritesTheDocumentItNamesAndKeepsTheLink) {
    std::filesystem::create_directory(dir.path() / "documents");
    testsupport::writeFile(dir.path() / "documents" / "real.vjPort", "older document");
    // The target is relative, so it has to be resolved from the folder that holds the link.
    std::filesystem::create_symlink("documents/real.vjPort", path());
    clsMemMan store;
    ASSERT_TRUE(store.SetVariableEx("a", "b"));
    ASSERT_TRUE(store.Cache(path()));
    // A rename onto the link's own path would put a plain file in its place and leave the real
    // document old, so the link has to be followed first.
    EXPECT_TRUE(std::filesystem::is_symlink(path()));
    EXPECT_EQ(testsupport::readFile(dir.path() / "documents" / "real.vjPort"), header(2, 1) + text("a") + text("b"));
}

TEST_F(StoreFileTest, CacheIntoAMissingFolderFails) {
    clsMemMan store;
    // The temporary file belongs beside the target, so a missing folder already fails at its
    // creation.
    EXPECT_FALSE(store.Cache(dir.file("no such folder/store.vjMos")));
    EXPECT_EQ(store.Error(), static_cast<int>(ErrorNumber::PathFileAccessError));
    EXPECT_NE(store.ErrorText().find("No such file"), std::string::npos);
}

TEST_F(StoreFileTest, RestoreOfAMissingPathGivesAnEmptyStore) {
    clsMemMan store;
    // Four columns and an entry, so that the reset to one empty column is visible.
    store.Columns(4);
    ASSERT_TRUE(store.SetVariable("x", {Variant(1), Variant(2), Variant(3), Variant(4)}));
    EXPECT_TRUE(store.Restore(dir.file("missing.vjMos")));
    EXPECT_EQ(store.Columns(), 1);
    EXPECT_EQ(store.VariableCount(), -1);
    EXPECT_EQ(store.Error(), 0);
}

// A document's picture is a text of tens of megabytes: it is read a piece
// at a time, the hook asked between its pieces as before each row.
TEST_F(StoreFileTest, RestoreHearsOfEveryRowAndEachPieceOfALongTextAndAStopThrownThereLeavesAnEmptyStore) {
    clsMemMan store;
    for (const char* name : {"a", "b", "c"})
        ASSERT_TRUE(store.SetVariableEx(name, name));
    // One byte over two full pieces: three pieces with two gaps between them, which are the 2 in
    // the count below.
    const std::string picture(2 * storefile::TextPieceBytes + 1, 'p'); // three pieces
    ASSERT_TRUE(store.SetVariableEx("picture", picture));
    ASSERT_TRUE(store.Cache(path()));
    struct Stop {};
    int asked = 0;
    clsMemMan restored;
    EXPECT_TRUE(restored.Restore(path(), [&] { ++asked; }));
    EXPECT_EQ(asked, 4 + 2) << "before each of the four rows, and between the picture's pieces";
    EXPECT_EQ(restored.VariableCount(), 3);
    EXPECT_EQ(restored.GetVariableEx("picture"), picture);

    // The second row, then the two gaps in the picture, which was stored last and so is read last.
    // With 6 calls in all these are 2, 5 and 6; the list is made before the loop sets asked back
    // to 0, so its values stay.
    for (const int stopAt : {2, asked - 1, asked}) {
        asked = 0;
        EXPECT_THROW(restored.Restore(path(),
                                      [&] {
                                          if (++asked == stopAt)
                                              throw Stop{};
                                      }),
                     Stop)
            << stopAt;
        // On the first pass the store still held the whole document from the successful read, and
        // a stop must clear that too.
        EXPECT_EQ(restored.VariableCount(), -1) << "no half-read document";
        EXPECT_EQ(restored.Columns(), 1);
    }
}

// Holds for every user, the superuser too: restoring opens the file for
// reading only, and creates, changes or replaces nothing in its folder.
TEST_F(StoreFileTest, RestoreOnlyReadsTheFileAndLeavesItsFolderAlone) {
    clsMemMan store;
    ASSERT_TRUE(store.SetVariableEx("kept", "yes"));
    ASSERT_TRUE(store.Cache(path()));
    clsMemMan restored;
    const uint32_t events = folderEventsDuring(dir.path(), [&] { EXPECT_TRUE(restored.Restore(path())); });
    EXPECT_EQ(restored.GetVariableEx("kept"), "yes");
    // Shows that the watch worked and that a file or folder was opened for reading; without an
    // event the next check would pass on an empty mask.
    EXPECT_TRUE(events & IN_CLOSE_NOWRITE);
    // Reading may still queue open and access events, so only the kinds that mean a change are
    // tested.
    EXPECT_EQ(events & (IN_CREATE | IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_MOVE | IN_DELETE), 0u);
}

TEST_F(StoreFileTest, RestoreOpensForReadingOnly) {
    if (geteuid() == 0)
        GTEST_SKIP() << "the superuser writes to read-only files and folders; "
                        "RestoreOnlyReadsTheFileAndLeavesItsFolderAlone checks this for every user";
    clsMemMan store;
    ASSERT_TRUE(store.SetVariableEx("kept", "yes"));
    ASSERT_TRUE(store.Cache(path()));
    ASSERT_EQ(chmod(path().c_str(), 0444), 0);
    // Without write permission on the folder, a temporary or lock file could not be created there
    // either.
    ASSERT_EQ(chmod(dir.path().c_str(), 0555), 0);
    clsMemMan restored;
    EXPECT_TRUE(restored.Restore(path()));
    EXPECT_EQ(restored.GetVariableEx("kept"), "yes");
    // Write permission is given back because files cannot be removed from a folder without it.
    chmod(dir.path().c_str(), 0755);
}

TEST_F(StoreFileTest, AFirstValueThatIsNoTableGivesFalseWithoutError) {
    // Each of these is a complete value of another kind, so the file is not damaged. An empty
    // file, by contrast, fails with an error in the next test.
    for (const std::string& bytes : {text("lonely"), u16(3) + u32(7), u16(0)}) {
        testsupport::writeFile(path(), bytes);
        clsMemMan store;
        EXPECT_FALSE(store.Restore(path()));
        EXPECT_EQ(store.Error(), 0);
        EXPECT_EQ(store.ErrorText(), "");
        EXPECT_EQ(store.VariableCount(), -1);
    }
}

TEST_F(StoreFileTest, DamagedFilesFailCleanlyWithoutAllocatingForTheirCounts) {
    // Thirty bytes: the cut at 15 falls inside the 20-byte header, and the cut at 27 between the
    // tag and the count of the last cell.
    const std::string good = header(2, 1) + text("a") + text("b");
    // The counts must be checked against the file's size before any memory is taken: 32767 columns
    // by 0xFFFFFFFF rows cannot fit, as even an empty cell takes two bytes. For 2^31 columns those
    // two bytes make 2^32, so the file is stretched past that and only the limit on columns can
    // refuse it. The date name holds the double 2^1023, which no calendar date can show as text.
    struct Case {
        const char* what;
        std::string bytes;
        int error;
        uint64_t sparseSize = 0; // the file made this long, without data, so that its counts fit
    } cases[] = {
        {"empty file", "", InputPastEndOfFile},
        {"cut in the header", good.substr(0, 15), InputPastEndOfFile},
        {"cut in a row", good.substr(0, 27), InputPastEndOfFile},
        {"one dimension", u16(0x200C) + u16(1) + u32(2) + u32(0) + text("a") + text("b"),
         static_cast<int>(ErrorNumber::SubscriptOutOfRange)},
        {"three dimensions", u16(0x200C) + u16(3) + u32(1) + u32(0) + u32(1) + u32(0) + u32(1) + u32(0) + u16(0),
         InvalidFileFormat},
        {"lower bound 1", u16(0x200C) + u16(2) + u32(2) + u32(1) + u32(1) + u32(0) + text("a") + text("b"),
         InvalidFileFormat},
        {"negative row lower bound", u16(0x200C) + u16(2) + u32(2) + u32(0) + u32(1) + u32(0xFFFFFFFF) + text("a"),
         InvalidFileFormat},
        {"no columns", header(0, 1), InvalidFileFormat},
        {"no rows", header(2, 0), InvalidFileFormat},
        {"gigabytes of cells", header(32767, 0xFFFFFFFF) + text("a"), InputPastEndOfFile},
        {"more than 32767 columns", header(32768, 1) + text("a"), InvalidFileFormat},
        {"2^31 columns that the file is long enough for", header(0x80000000u, 1) + text("a"), InvalidFileFormat,
         (uint64_t{1} << 32) + 64},
        {"text longer than the file", header(1, 1) + u16(8) + u16(60000) + "abc", InputPastEndOfFile},
        {"short text longer than the file", header(1, 1) + u16(8) + u16(10) + "abc", InputPastEndOfFile},
        {"long text count beyond the file", header(1, 1) + u16(8) + u16(0xFFFF) + u32(0xFFFFFFF0) + "abc",
         InputPastEndOfFile},
        {"object reference tag", header(1, 1) + u16(9) + u32(0), InvalidFileFormat},
        {"unknown tag", header(1, 1) + u16(0x4242), InvalidFileFormat},
        {"nested table", header(1, 1) + header(1, 1) + u16(0), InvalidFileFormat},
        {"typed array", u16(0x2008) + u16(2), InvalidFileFormat},
        {"null name", header(2, 1) + u16(1) + text("b"), static_cast<int>(ErrorNumber::InvalidUseOfNull)},
        {"date name beyond the calendar", header(2, 1) + u16(7) + u32(0) + u32(0x7FE00000) + text("b"),
         static_cast<int>(ErrorNumber::Overflow)},
    };
    for (const Case& c : cases) {
        testsupport::writeFile(path(), c.bytes);
        // Growing the file this way adds zero bytes that need not take up space on the disk.
        if (c.sparseSize)
            std::filesystem::resize_file(path(), c.sparseSize);
        clsMemMan store;
        store.Columns(2);
        // Old content in two columns, so that a failed read has both an entry and a column count
        // to clear.
        ASSERT_TRUE(store.SetVariable("old", {Variant(1), Variant(2)}));
        EXPECT_FALSE(store.Restore(path())) << c.what;
        EXPECT_EQ(store.Error(), c.error) << c.what;
        EXPECT_FALSE(store.ErrorText().empty()) << c.what;
        EXPECT_EQ(store.VariableCount(), -1) << c.what;
        EXPECT_EQ(store.Columns(), 1) << c.what;
    }
}

TEST_F(StoreFileTest, AnUnreadablePathFails) {
    clsMemMan store;
    // A folder exists, so it is an error and not a missing path, which would give true and an
    // empty store.
    EXPECT_FALSE(store.Restore(dir.path().string())); // a folder
    EXPECT_EQ(store.Error(), static_cast<int>(ErrorNumber::PathFileAccessError));
}

TEST_F(StoreFileTest, ManyEntriesOfMixedSizesRoundTripInFileOrder) {
    clsMemMan store;
    store.Columns(2);
    // Every seventh text has 5000 bytes and the others 0 to 89, so that empty, short and long
    // cells follow one another.
    for (int i = 0; i < 3000; ++i)
        ASSERT_TRUE(store.SetVariable(
            "entry " + std::to_string(i),
            {Variant(std::string(static_cast<size_t>(i % 7 == 0 ? 5000 : i % 90), 'a' + i % 26)), Variant(i)}));
    ASSERT_TRUE(store.Cache(path()));
    clsMemMan restored;
    ASSERT_TRUE(restored.Restore(path()));
    ASSERT_EQ(restored.VariableCount(), 2999);
    std::vector<Variant> expected(2), actual(2);
    // Positions run in name order, where "entry 10" comes before "entry 2", so the comparison
    // covers the sorting as well as the values.
    for (int32_t i = 0; i <= 2999; ++i) {
        ASSERT_TRUE(store.GetValuesByIndex(i, expected));
        ASSERT_TRUE(restored.GetValuesByIndex(i, actual));
        ASSERT_EQ(actual, expected) << i;
        ASSERT_EQ(restored.GetVariableByIndex(i), store.GetVariableByIndex(i));
    }
}

// Restore indexes a whole file at once; what it gives must be what storing
// every named row of the file with SetVariable, in file order, gives: the
// same walk, the same values, the same rows (so the same file when cached
// again), and an index that takes later changes alike.
TEST_F(StoreFileTest, RestoreGivesWhatStoringEachRowInFileOrderGives) {
    // A fixed seed, so that the names and their order are the same in each run.
    std::mt19937 random(11);
    const auto pick = [&](std::initializer_list<const char*> choices) {
        return std::string(*(choices.begin() + random() % choices.size()));
    };
    // Names that share long beginnings, agree in eight bytes after them and
    // differ later, are beginnings of one another, hold characters below a
    // space, differ in case only (one entry), carry spaces around them.
    const auto randomName = [&] {
        std::string name = pick({"", "Holiday picture ", "HOLIDAY picture 12345678", "Tile "});
        // Zero to three further pieces, so some names are only a beginning and others repeat
        // exactly.
        for (int n = static_cast<int>(random() % 4); n > 0; --n)
            name += pick({"a", "B", " ", "\t", "!", "\xc3\x89", "\xc3\xa9", "1", "12345678"});
        return pick({"", " "}) + name + pick({"", "  "});
    };
    struct Case {
        const char* what;
        uint32_t columns;
        std::vector<std::vector<Variant>> rows;
    };
    std::vector<Case> cases;
    // Both cases are filled from the same generated rows: this one leaves out later rows with a
    // key already seen, while the other keeps them all.
    Case odd{"odd names, freed rows, names of other types", 3, {}};
    Case sharing{"rows sharing a key", 3, {}};
    std::set<std::string> keys;
    for (int i = 0; i < 3000; ++i) {
        Variant name = randomName();
        // Row 0 is among these, so the file starts with a row that Restore has to skip.
        if (i % 97 == 0)
            name = Variant(); // a freed row
        else if (i % 89 == 0)
            name = Variant(double(i) / 8);
        std::vector<Variant> row{name, Variant(int32_t(i)), Variant(std::string(static_cast<size_t>(i % 5), 'v'))};
        // The key is made as the store makes it, by trimming first. A freed row is let through
        // before the set is asked, so it never takes up the key of the empty name.
        std::string key;
        storekey::makeKey(storekey::trimSpaces(name.isEmpty() ? "" : name.toString()), key);
        if (name.isEmpty() || keys.insert(key).second)
            odd.rows.push_back(row);
        sharing.rows.push_back(row);
    }
    cases.push_back(odd);
    cases.push_back(sharing);
    Case distinct{"distinct names in random order", 2, {}};
    std::vector<int> numbers(20000);
    std::iota(numbers.begin(), numbers.end(), 0);
    std::shuffle(numbers.begin(), numbers.end(), random);
    // Multiplying by 7919 modulo the prime 1000003 gives a different result for each number below
    // 20000, so no two names meet.
    for (int number : numbers)
        distinct.rows.push_back({Variant("Tile " + std::to_string(number * 7919 % 1000003)), Variant(number)});
    cases.push_back(distinct);
    // Names all longer than eight bytes whose shared beginning ends inside
    // their first or their second eight bytes.
    for (const char* beginning : {"Tile ", "Holiday pic "}) {
        Case longer{"long names in random order", 2, {}};
        // Adding a thousand million gives each number ten digits, so all names in a case have the
        // same length.
        for (int number : numbers)
            longer.rows.push_back(
                {Variant(beginning + std::to_string(1000000000LL + number * 7919LL % 999999937)), Variant(number)});
        cases.push_back(longer);
    }
    Case sorted{"names already in order", 2, {}};
    // Starting at 100000 keeps all numbers at six digits, so their order as text is their order as
    // numbers.
    for (int i = 0; i < 1000; ++i)
        sorted.rows.push_back({Variant("Tile " + std::to_string(100000 + i)), Variant(i)});
    cases.push_back(sorted);

    for (const Case& c : cases) {
        std::vector<Variant> cells;
        clsMemMan expected;
        // The file's count includes the name column, which Columns does not.
        expected.Columns(static_cast<int32_t>(c.columns) - 1);
        for (const auto& row : c.rows) {
            // The writer takes one flat list, row after row, freed rows included; the store it is
            // compared with is given only the named ones.
            cells.insert(cells.end(), row.begin(), row.end());
            if (!row[0].isEmpty()) {
                ASSERT_TRUE(expected.SetVariable(row[0].toString(), {row.begin() + 1, row.end()}));
            }
        }
        testsupport::writeFile(path(), storefile::write(cells, c.columns));
        clsMemMan restored;
        ASSERT_TRUE(restored.Restore(path())) << c.what << ": " << restored.ErrorText();

        // A generator of its own for choosing what to delete; the new names go on drawing from the
        // first one.
        std::mt19937 changes(5);
        // The first round compares the stores as they were filled, the second after the 2000
        // changes made at the end of the first.
        for (int round = 0; round < 2; ++round) {
            ASSERT_EQ(restored.VariableCount(), expected.VariableCount()) << c.what;
            std::vector<Variant> want(c.columns - 1), got(c.columns - 1);
            for (int32_t i = 0; i <= expected.VariableCount(); ++i) {
                const std::string name = expected.GetVariableByIndex(i);
                ASSERT_EQ(restored.GetVariableByIndex(i), name) << c.what << " at " << i;
                ASSERT_TRUE(expected.GetValuesByIndex(i, want));
                ASSERT_TRUE(restored.GetValuesByIndex(i, got));
                ASSERT_EQ(got, want) << c.what << " at " << i;
                // Walking by position would not notice a search that misses, so each name is
                // looked up as well.
                ASSERT_EQ(restored.GetVariableIndex(name), i) << c.what << ": " << name;
            }
            ASSERT_TRUE(expected.Cache(path("expected")));
            ASSERT_TRUE(restored.Cache(path("restored")));
            // Equal bytes mean that the entries lie in the same rows and the freed rows in the
            // same places, which the walk in name order cannot show.
            EXPECT_EQ(testsupport::readFile(path("restored")), testsupport::readFile(path("expected"))) << c.what;
            // Later changes, alike in both.
            for (int step = 0; step < 2000; ++step) {
                // Unsigned for the remainder below, and tested against 0 there because an empty
                // store would make it a division by zero.
                const auto count = static_cast<uint32_t>(expected.VariableCount() + 1);
                const std::string name = step % 3 == 0 && count > 0
                                             ? expected.GetVariableByIndex(static_cast<int32_t>(changes() % count))
                                             : randomName();
                // Every third step deletes a name taken from the store and the others insert or
                // replace, so freed rows are reused while the store keeps changing. Should the
                // store be empty, a random name is tried and both must give the same answer.
                if (step % 3 == 0) {
                    ASSERT_EQ(restored.DeleteVariable(name), expected.DeleteVariable(name));
                } else {
                    // The step number as value makes each replacement differ from what was there.
                    const std::vector<Variant> values(c.columns - 1, Variant(int32_t(step)));
                    ASSERT_TRUE(restored.SetVariable(name, values));
                    ASSERT_TRUE(expected.SetVariable(name, values));
                }
            }
        }
    }
}

TEST(StoreFileStream, AStreamEndingBeforeItsSizeIsDamage) {
    const std::string bytes = header(1, 1) + u16(8) + u16(10) + "abc"; // the file shrank after its size was taken
    std::istringstream in(bytes);
    // Stays 0 when nothing is raised, so the comparison at the end fails in that case too.
    int error = 0;
    try {
        // The stream has 27 bytes and the text needs 34, but the size passed is 37. The count
        // therefore fits the stated size, and only the early end of the stream can reveal the
        // damage.
        storefile::read(
            in, bytes.size() + 10, [](int32_t, uint32_t) {}, [](std::vector<Variant>&) {});
    } catch (const RunTimeError& e) {
        error = e.number();
    }
    EXPECT_EQ(error, static_cast<int>(ErrorNumber::InputPastEndOfFile));
}
