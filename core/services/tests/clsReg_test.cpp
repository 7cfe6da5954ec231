/*
 * Writes, reads and lists registry values through clsReg, over a Registry kept in the test's own
 * temporary folder. The fixture's reg() hands out a clsReg aimed at one key, and since these share
 * that Registry, what one writes another can read, and a test can also fill or inspect it
 * directly. Failures come from a folder that cannot be made, a bad root handle, or
 * FailingRegistry, whose overrides throw; clsReg must turn each into Error and ErrorText.
 */
#include "core/services/clsReg.h"

#include "platform/RunTimeError.h"
#include "testsupport/TempDir.h"

#include <gtest/gtest.h>

using platform::Registry;
using platform::RegistryValue;

namespace {

struct ClsReg : testing::Test {
    testsupport::TempDir dir;
    std::shared_ptr<Registry> registry = std::make_shared<Registry>(dir.path());

    clsReg reg(const std::string& subKey, const std::string& key = "") {
        clsReg r(registry);
        r.hKey = clsReg::HKEY_CURRENT_USER;
        r.SubKey = subKey;
        r.Key = key;
        return r;
    }
};

// Stands for a registry whose every call fails inside the run time.
class FailingRegistry : public Registry {
public:
    using Registry::Registry;
    long queryValue(uint32_t, std::string_view, std::string_view, RegistryValue&) const override {
        throw RunTimeError(ErrorNumber::DeviceIOError);
    }
    long setValue(uint32_t, std::string_view, std::string_view, const RegistryValue&) override {
        throw RunTimeError(ErrorNumber::PermissionDenied);
    }
    // Throws something other than RunTimeError, so clsReg has to translate a standard exception
    // too: it comes out as number 7.
    long enumSubKeys(uint32_t, std::string_view, std::vector<std::string>&) const override { throw std::bad_alloc(); }
};

} // namespace

TEST_F(ClsReg, WriteCreatesTheKeyAndReadReturnsTheTextOrTheDefault) {
    auto writer = reg("Software\\Maker\\App\\Global\\", "ShowGrid");
    writer.Value = "True";
    writer.WriteKeyValue();
    EXPECT_EQ(writer.Error, 0);
    EXPECT_EQ(writer.ErrorText, "");

    RegistryValue stored;
    // Asked without the trailing backslash that the writer's SubKey had: both spellings must reach
    // the same key.
    ASSERT_EQ(registry->queryValue(clsReg::HKEY_CURRENT_USER, "Software\\Maker\\App\\Global", "ShowGrid", stored),
              platform::ERROR_SUCCESS);
    EXPECT_EQ(stored.type, platform::REG_SZ);
    EXPECT_EQ(stored.data, "True");

    // The key name's case differs from the one written and must still match.
    auto reader = reg("Software\\Maker\\App\\Global\\", "showgrid");
    reader.Default = "default";
    EXPECT_EQ(reader.GetRegValue(), "True");
    reader.Key = "Missing";
    EXPECT_EQ(reader.GetRegValue(), "default");
    reader.SubKey = "Software\\Nowhere";
    EXPECT_EQ(reader.GetRegValue(), "default");
    EXPECT_EQ(reader.Error, 0);
}

TEST_F(ClsReg, TextValueReadsUpToItsFirstZeroByte) {
    // The length 5 is given because the literal holds a zero byte; without it only "ab" would be
    // stored and the test would show nothing.
    registry->setValue(clsReg::HKEY_CURRENT_USER, "K", "v", {platform::REG_SZ, std::string("ab\0cd", 5)});
    EXPECT_EQ(reg("K", "v").GetRegValue(), "ab");
}

TEST_F(ClsReg, NumberValueReadsAsDecimalTextAndAnythingElseAsTheDefault) {
    // The four bytes are a number with its lowest byte first: 0x2A + 0x01 * 256 = 42 + 256 = 298.
    registry->setValue(clsReg::HKEY_CURRENT_USER, "K", "small", {platform::REG_DWORD, std::string("\x2A\x01\0\0", 4)});
    // Read as signed, these bytes would give -1; the expected text is the unsigned value.
    registry->setValue(clsReg::HKEY_CURRENT_USER, "K", "max", {platform::REG_DWORD, "\xFF\xFF\xFF\xFF"});
    registry->setValue(clsReg::HKEY_CURRENT_USER, "K", "text", {platform::REG_SZ, "12"});
    struct Case {
        const char* key;
        const char* expected;
    } cases[] = {{"small", "298"}, {"max", "4294967295"}, {"text", "dflt"}, {"missing", "dflt"}};
    for (const auto& c : cases) {
        auto r = reg("K", c.key);
        r.Default = "dflt";
        EXPECT_EQ(r.GetRegDWvalue(), c.expected) << c.key;
    }
}

TEST_F(ClsReg, SubKeysReplaceTheListOnlyWhenThereAreAny) {
    registry->createKey(clsReg::HKEY_CURRENT_USER, "Root\\Beta\\Deep");
    registry->createKey(clsReg::HKEY_CURRENT_USER, "Root\\alpha");
    std::vector<std::string> names{"old1", "old2", "old3"};

    auto leaf = reg("Root\\alpha");
    EXPECT_FALSE(leaf.getRegSubKeys(names));
    EXPECT_EQ(names, (std::vector<std::string>{"old1", "old2", "old3"}));
    EXPECT_FALSE(reg("Root\\Missing").getRegSubKeys(names));
    EXPECT_EQ(names.size(), 3u);

    EXPECT_TRUE(reg("Root").getRegSubKeys(names));
    // Only direct children are listed, so Deep is left out, and the order ignores case: byte order
    // would put Beta first.
    EXPECT_EQ(names, (std::vector<std::string>{"alpha", "Beta"}));
}

TEST_F(ClsReg, FailedWriteReportsTheStatusAndTheKey) {
    testsupport::writeFile(dir.path() / "plain-file", "x");
    clsReg r(std::make_shared<Registry>(dir.path() / "plain-file" / "registry")); // folder cannot be made
    r.hKey = clsReg::HKEY_CURRENT_USER;
    r.SubKey = "Software\\App\\Global\\";
    r.Key = "ShowGrid";
    r.Value = "True";
    r.WriteKeyValue();
    EXPECT_EQ(r.Error, platform::ERROR_ACCESS_DENIED);
    // SubKey, a backslash and Key are joined as they stand, so a SubKey that already ends in one
    // shows two.
    EXPECT_EQ(r.ErrorText, "Unable to write to registry (Software\\App\\Global\\\\ShowGrid 'True')");

    auto bad = reg("K", "v");
    bad.hKey = 0x12345;
    bad.Value = "x";
    bad.WriteKeyValue();
    EXPECT_EQ(bad.Error, platform::ERROR_INVALID_HANDLE);
    EXPECT_EQ(bad.ErrorText, "Unable to write to registry (K\\v 'x')");

    bad.hKey = clsReg::HKEY_CURRENT_USER;
    bad.WriteKeyValue();
    EXPECT_EQ(bad.Error, 0) << "each call starts clear";
    EXPECT_EQ(bad.ErrorText, "");
}

TEST_F(ClsReg, RunTimeFailuresBecomeErrorWithNumberAndDescription) {
    clsReg r(std::make_shared<FailingRegistry>(dir.path()));
    r.Default = "dflt";
    // A failure inside the run time gives empty text, not Default, which answers for a value that
    // is merely missing.
    EXPECT_EQ(r.GetRegValue(), "");
    EXPECT_EQ(r.Error, 57);
    EXPECT_EQ(r.ErrorText, "Error ( 57) Device I/O error");
    EXPECT_EQ(r.GetRegDWvalue(), "");
    EXPECT_EQ(r.Error, 57);

    r.WriteKeyValue();
    EXPECT_EQ(r.Error, 70);
    EXPECT_EQ(r.ErrorText, "Error ( 70) Permission denied");

    std::vector<std::string> names{"kept"};
    EXPECT_FALSE(r.getRegSubKeys(names));
    EXPECT_EQ(names, std::vector<std::string>{"kept"});
    EXPECT_EQ(r.Error, 7);
    EXPECT_EQ(r.ErrorText, "Error ( 7) Out of memory");
}
