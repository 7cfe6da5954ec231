/*
 * Round-trips settings through ReadSetting and WriteSetting, and once looks in the registry
 * directly to prove where the text lands. Each test keeps to section names of its own, so none
 * depends on what another wrote.
 */
#include "core/services/modMainSettings.h"

#include "platform/Registry.h"

#include <gtest/gtest.h>

using modMain::ReadSetting;
using modMain::WriteSetting;

TEST(Settings, UnwrittenSettingReadsAsItsDefault) {
    EXPECT_EQ(ReadSetting("NeverWritten", "GridSize", "3"), "3");
    // The section now exists but GridSize in it does not, a different miss from the unknown
    // section above.
    WriteSetting("Sparse", "Other", "x");
    EXPECT_EQ(ReadSetting("Sparse", "GridSize", "3"), "3");
}

TEST(Settings, WrittenSettingLandsUnderTheProgramKeyAndReadsBack) {
    WriteSetting("Global", "ShowGrid", "True");
    EXPECT_EQ(ReadSetting("Global", "ShowGrid", "False"), "True");

    platform::Registry registry;
    platform::RegistryValue value;
    ASSERT_EQ(registry.queryValue(platform::HKEY_CURRENT_USER, "Software\\Ze Vozivudevudu\\Tesselo\\Global", "ShowGrid",
                                  value),
              platform::ERROR_SUCCESS);
    EXPECT_EQ(value.type, platform::REG_SZ);
    EXPECT_EQ(value.data, "True");
    EXPECT_EQ(ReadSetting("Global", "ShowGrid", "False", platform::HKEY_LOCAL_MACHINE), "False")
        << "another root is another store";
}

TEST(Settings, AnyTextReadsBackAsWrittenWhateverItsLength) {
    // At length 0 the stored empty text must win over "default"; 254 to 256 straddle a one-byte
    // length.
    for (size_t length : {0u, 1u, 254u, 255u, 256u, 5000u}) {
        const std::string text(length, 'w');
        WriteSetting("Presentation", "WatermarkPortfolio", text);
        EXPECT_EQ(ReadSetting("Presentation", "WatermarkPortfolio", "default"), text) << length;
    }
}
