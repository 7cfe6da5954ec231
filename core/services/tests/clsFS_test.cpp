/*
 * Creates temporary files through clsFS, in its own folder or a given one, and checks their names,
 * their places and the empty answer on failure; the version and short-path answers are checked as
 * plain values.
 */
#include "core/services/clsFS.h"

#include "core/services/modGlobal.h"
#include "testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>

using core::Variant;

TEST(clsFS, VersionTestsAnswerTheModernLine) {
    clsFS fs;
    EXPECT_TRUE(fs.IsNT());
    EXPECT_TRUE(fs.IsXP());
}

TEST(clsFS, GetTempFileWithAnEmptyFolderFillsInTheTemporaryFolder) {
    clsFS fs;
    std::string folder;
    const std::string name = fs.GetTempFile(folder);
    EXPECT_EQ(folder, fs.GetTempPath());
    EXPECT_EQ(folder.back(), '/');
    // The answered folder ends in a slash, so parent_path only takes that off: "/tmp/" becomes
    // "/tmp", the form the file's own parent has.
    EXPECT_EQ(std::filesystem::path(name).parent_path(), std::filesystem::path(folder).parent_path());
    EXPECT_TRUE(std::regex_match(modGlobal::GetFileName(name), std::regex("Zbs[0-9A-F]{4,}\\.tmp"))) << name;
    EXPECT_TRUE(std::filesystem::is_regular_file(name));
    std::filesystem::remove(name);
}

TEST(clsFS, GetTempFileUsesTheGivenFolderAndAnswersEmptyOnFailure) {
    testsupport::TempDir dir;
    clsFS fs;
    std::string folder = dir.path().string();
    const std::string name = fs.GetTempFile(folder);
    EXPECT_EQ(folder, dir.path().string()) << "a given folder is kept";
    EXPECT_EQ(std::filesystem::path(name).parent_path(), dir.path());
    // The first file still exists here, so a second call must choose another name.
    EXPECT_NE(fs.GetTempFile(folder), name);

    std::string missing = (dir.path() / "missing").string();
    EXPECT_EQ(fs.GetTempFile(missing), "");
}

TEST(clsFS, ShortPathIsThePathItselfAsText) {
    clsFS fs;
    EXPECT_EQ(fs.ShortPath(Variant("/no/such/file.png")), "/no/such/file.png");
    EXPECT_EQ(fs.ShortPath(Variant(int32_t(12))), "12");
    EXPECT_EQ(fs.ShortPath(Variant()), "");
}
