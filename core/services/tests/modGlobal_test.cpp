/*
 * Checks the program's general helpers: waiting, the system time, numbers as letters, parts of a
 * path and temporary files. The timing tests compare a helper with a standard clock and set bounds
 * that allow for a slow machine. The temporary-file tests steer the helper through environment
 * variables, so TEMP must be set before the call under test, and ScopedEnvironmentVariable limits
 * the change to the one test.
 */
#include "core/services/modGlobal.h"

#include "platform/RunTimeError.h"
#include "testsupport/GiveUp.h"
#include "testsupport/ScopedEnvironmentVariable.h"
#include "testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <regex>

using core::Currency;

namespace {

// Takes a plain function pointer, so the lambdas passed may capture nothing; the steady clock does
// not jump when the system time is set.
double elapsedMsOf(void (*wait)()) {
    auto start = std::chrono::steady_clock::now();
    wait();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Sets an environment variable for one test and puts the old value back.
} // namespace

TEST(modGlobal, IsTheModernLine) { EXPECT_TRUE(modGlobal::IsNT()); }

// (Load only lengthens a sleep: the lower bounds hold at any load, and the
// upper one is the give-up, which only a wait of seconds for milliseconds
// reaches.)
TEST(modGlobal, DelayOutlastsTheRequestAndAlwaysSleepsOnce) {
    const double hundred = elapsedMsOf([] { modGlobal::Delay(100); });
    EXPECT_GT(hundred, 100.0);
    const double giveUp = std::chrono::duration<double, std::milli>(testsupport::GiveUpAfter).count();
    EXPECT_LT(hundred, giveUp) << "no runaway wait";
    // Even no wait, or a negative one, must sleep for at least 5 ms and not return at once.
    EXPECT_GE(elapsedMsOf([] { modGlobal::Delay(0); }), 5.0);
    EXPECT_GE(elapsedMsOf([] { modGlobal::Delay(-20); }), 5.0);
}

TEST(modGlobal, SystemTimeCountsMillisecondsSince1601WithFourDecimals) {
    const auto unixMs = [] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    };
    // Read between two readings of the system clock, however long the
    // thread waited between them.
    const auto before = unixMs();
    const Currency first = modGlobal::GetSystemTimeMs();
    const auto after = unixMs();
    // The field counts ten-thousandths of a millisecond, so 10000 of them make 1 ms.
    const double firstMs = static_cast<double>(first.tenThousandths) / 10000.0;
    // From 1601 to 1970 is 11644473600 seconds; adding it in milliseconds moves the Unix count to
    // the 1601 start.
    EXPECT_GE(firstMs, static_cast<double>(before) + 11644473600000.0);
    // unixMs drops the part of a millisecond, so the true time can lie just short of after + 1.
    EXPECT_LT(firstMs, static_cast<double>(after + 1) + 11644473600000.0);

    modGlobal::Delay(30);
    const Currency second = modGlobal::GetSystemTimeMs();
    // Allows 2 ms less than the delay: 300000 - 20000 = 280000, or 28 ms.
    EXPECT_GE(second.tenThousandths - first.tenThousandths, 30 * 10000 - 20000) << "loosely: the clock moved on";
}

TEST(modGlobal, NumberToLettersCountsInBase26AndFitsTheLength) {
    // The digits are a to z for 0 to 25: 26 = 1 * 26 + 0 gives "ba". A length above 0 pads with a
    // on the left or keeps the leftmost letters, so 17576 = 26 * 26 * 26, "baaa", is "aabaaa" at 6
    // and "baa" at 3. A cut result can therefore be the same for different numbers.
    struct Case {
        int32_t number;
        int16_t length;
        const char* letters;
    } cases[] = {
        {0, 0, "a"},    {25, 0, "z"},       {26, 0, "ba"},     {27, 0, "bb"},        {0, 3, "aaa"},
        {27, -1, "bb"}, {17576, 0, "baaa"}, {17576, 3, "baa"}, {17576, 6, "aabaaa"}, {2147483647, 0, "gytisyx"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(modGlobal::NumberToLetters(c.number, c.length), c.letters) << c.number << " " << c.length;
    try {
        modGlobal::NumberToLetters(-1, 0);
        FAIL() << "negative number accepted";
    } catch (const RunTimeError& e) {
        EXPECT_EQ(e.number(), 5);
    }
}

TEST(modGlobal, PathPartsSearchFromTheEndAndTrim) {
    // Without a slash the folder is the whole trimmed text, and without a dot so is the extension.
    // The last dot counts even in a folder's name: "/a.dir/file" gives "dir/file".
    struct Case {
        const char* path;
        const char* fileName;
        const char* folder;
        const char* extension;
    } cases[] = {
        {"/home/ann/My Design.vjDes", "My Design.vjDes", "/home/ann", "vjDes"},
        {"  plain name  ", "plain name", "plain name", "plain name"},
        {"/home/ann/", "", "/home/ann", "/home/ann/"},
        {"relative/pic.PNG ", "pic.PNG", "relative", "PNG"},
        {"C:name.bmp", "C:name.bmp", "C:name.bmp", "bmp"}, // ":" is part of a name here
        {"/a.dir/file", "file", "/a.dir", "dir/file"},
        {"/top", "top", "", "/top"},
        {"", "", "", ""},
        {"my file.x.vjPort,extra", "my file.x.vjPort,extra", "my file.x.vjPort,extra", "vjPort,extra"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(modGlobal::GetFileName(c.path), c.fileName) << c.path;
        EXPECT_EQ(modGlobal::GetFolder(c.path), c.folder) << c.path;
        EXPECT_EQ(modGlobal::GetExtension(c.path), c.extension) << c.path;
    }
}

TEST(modGlobal, TemporaryFolderPrefersTempThenTmpThenTmpdirAndEndsInASlash) {
    testsupport::ScopedEnvironmentVariable temp("TEMP", "/from/temp");
    testsupport::ScopedEnvironmentVariable tmp("TMP", "/from/tmp/");
    testsupport::ScopedEnvironmentVariable tmpdir("TMPDIR", "/from/tmpdir");
    EXPECT_EQ(modGlobal::TemporaryFolder(), "/from/temp/");
    // An empty value counts as not set, so TMP is asked next; its own slash is not doubled.
    setenv("TEMP", "", 1);
    EXPECT_EQ(modGlobal::TemporaryFolder(), "/from/tmp/");
    unsetenv("TMP");
    EXPECT_EQ(modGlobal::TemporaryFolder(), "/from/tmpdir/");
    unsetenv("TMPDIR");
    EXPECT_EQ(modGlobal::TemporaryFolder(), "/tmp/");
}

TEST(modGlobal, NewTempFileNameCreatesADistinctEmptyFileInTheTemporaryFolder) {
    testsupport::TempDir dir;
    testsupport::ScopedEnvironmentVariable temp("TEMP", dir.path().string());
    const std::string first = modGlobal::NewTempFileName();
    const std::string second = modGlobal::NewTempFileName();
    EXPECT_NE(first, second);
    for (const auto& name : {first, second}) {
        EXPECT_EQ(std::filesystem::path(name).parent_path(), dir.path());
        EXPECT_TRUE(std::regex_match(modGlobal::GetFileName(name), std::regex("Zbw[0-9A-F]{4,}\\.tmp"))) << name;
        EXPECT_TRUE(std::filesystem::is_regular_file(name));
        EXPECT_EQ(std::filesystem::file_size(name), 0u);
    }
}

TEST(modGlobal, NewTempFileNameRaisesWhenTheFolderTakesNoFile) {
    testsupport::TempDir dir;
    testsupport::ScopedEnvironmentVariable temp("TEMP", (dir.path() / "missing").string());
    try {
        modGlobal::NewTempFileName();
        FAIL() << "no error raised";
    } catch (const RunTimeError& e) {
        EXPECT_EQ(e.number(), 75);
    }
}
