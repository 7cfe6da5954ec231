/*
 * Checks the preset site's name and root address, then that a host and scheme written to the
 * Global settings replace them at the next ConfiguredSite call.
 */
#include "core/services/ProgramSite.h"

#include "core/services/modMainSettings.h"

#include <gtest/gtest.h>

TEST(ProgramSite, DefaultsNameNoRealHostAndTheSettingsChangeIt) {
    const modMain::WebSite preset = modMain::ConfiguredSite();
    EXPECT_EQ(preset.name, "Tesselo");
    EXPECT_EQ(preset.Root(), "https://tesselo.example");

    modMain::WriteSetting("Global", "SiteHost", "example.org");
    modMain::WriteSetting("Global", "SiteScheme", "http");
    EXPECT_EQ(modMain::ConfiguredSite().Root(), "http://example.org");
}
