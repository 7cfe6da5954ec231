/*
 * Exercises a registry that keeps its keys and values in a folder, from storing and finding them
 * to listing, deleting and reporting errors. Tests that write successfully use a temporary folder
 * of their own, so nothing carries over between them. Lookups disregard case, while listings
 * return the stored spelling.
 */
#include "platform/Registry.h"

#include "testsupport/TempDir.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

RegistryValue text(const std::string& data) { return {REG_SZ, data}; }

} // namespace

TEST(Registry, SetCreatesThePathAndQueryMatchesWithoutRegardToCase) {
    testsupport::TempDir dir;
    Registry registry(dir.path());
    // The path ends in a backslash here but not in the query below, so both forms must lead to the
    // same key.
    ASSERT_EQ(registry.setValue(HKEY_CURRENT_USER, "Software\\Maker\\App\\Global\\", "ShowGrid", text("True")),
              ERROR_SUCCESS);
    RegistryValue value;
    ASSERT_EQ(registry.queryValue(HKEY_CURRENT_USER, "software\\MAKER\\app\\global", "SHOWGRID", value), ERROR_SUCCESS);
    EXPECT_EQ(value.data, "True");
    EXPECT_EQ(value.type, REG_SZ);
    // The same path under another root must miss, since each root has its own tree.
    EXPECT_EQ(registry.queryValue(HKEY_CLASSES_ROOT, "Software\\Maker\\App\\Global", "ShowGrid", value),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(registry.queryValue(HKEY_CURRENT_USER, "Software\\Maker\\App\\Grid", "ShowGrid", value),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(registry.queryValue(0x1234, "Software", "x", value), ERROR_INVALID_HANDLE);
}

TEST(Registry, AnyBytesSurviveTheFileAndAnotherInstanceReadsThem) {
    testsupport::TempDir dir;
    // The explicit length keeps the embedded zero: without it the string would end after 21 bytes
    // instead of 26. The two bytes added make 28.
    std::string awkward = std::string("line1\r\nline2\ttab\\back\0zero", 26) + "\x7F\xFF";
    ASSERT_EQ(Registry(dir.path()).setValue(HKEY_CURRENT_USER, "K\\Sub", "name\twith tab", text(awkward)),
              ERROR_SUCCESS);
    // A fresh instance writes to the same key, so it must keep the value stored by the one before.
    // Both are read back below.
    ASSERT_EQ(Registry(dir.path()).setValue(HKEY_CURRENT_USER, "K\\Sub", "", text("default")), ERROR_SUCCESS);
    RegistryValue value;
    Registry reader(dir.path());
    ASSERT_EQ(reader.queryValue(HKEY_CURRENT_USER, "K\\Sub", "NAME\twith tab", value), ERROR_SUCCESS);
    EXPECT_EQ(value.data, awkward);
    ASSERT_EQ(reader.queryValue(HKEY_CURRENT_USER, "K\\Sub", "", value), ERROR_SUCCESS);
    EXPECT_EQ(value.data, "default");
}

TEST(Registry, EnumeratesSubKeysKeepingSpellingAndDeletesTrees) {
    testsupport::TempDir dir;
    Registry registry(dir.path());
    registry.createKey(HKEY_CLASSES_ROOT, "CLSID\\{B}");
    registry.setValue(HKEY_CLASSES_ROOT, "CLSID\\{a}\\InProcServer32", "", text("/lib.so"));
    std::vector<std::string> names;
    ASSERT_EQ(registry.enumSubKeys(HKEY_CLASSES_ROOT, "clsid", names), ERROR_SUCCESS);
    // The order disregards case: by plain bytes 'B' (66) would come before 'a' (97).
    EXPECT_EQ(names, (std::vector<std::string>{"{a}", "{B}"}));
    EXPECT_EQ(registry.enumSubKeys(HKEY_CLASSES_ROOT, "Missing", names), ERROR_FILE_NOT_FOUND);

    // Spelled {A} though stored as {a}; deletion finds keys as queries do, and takes the subkeys
    // along.
    EXPECT_EQ(registry.deleteKeyTree(HKEY_CLASSES_ROOT, "CLSID\\{A}"), ERROR_SUCCESS);
    EXPECT_FALSE(registry.keyExists(HKEY_CLASSES_ROOT, "CLSID\\{a}\\InProcServer32"));
    EXPECT_TRUE(registry.keyExists(HKEY_CLASSES_ROOT, "CLSID\\{B}"));
    EXPECT_EQ(registry.deleteKeyTree(HKEY_CLASSES_ROOT, "CLSID\\{A}"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(registry.deleteValue(HKEY_CLASSES_ROOT, "CLSID\\{B}", "none"), ERROR_FILE_NOT_FOUND);
}

TEST(Registry, DefaultFolderFollowsTheEnvironment) {
    // The test main points TESSELO_REGISTRY_DIR at a private folder.
    EXPECT_EQ(Registry::defaultFolder(), std::filesystem::path(std::getenv("TESSELO_REGISTRY_DIR")));
}

TEST(Registry, AnUnwritableFolderReportsAccessDenied) {
    // Ordinary folders cannot be created under /proc, even by root, so the write fails whoever
    // runs the test.
    Registry registry("/proc/no-such-folder");
    EXPECT_EQ(registry.setValue(HKEY_CURRENT_USER, "K", "v", text("x")), ERROR_ACCESS_DENIED);
}
