/*
 * Checks which desktop program is started, with which arguments, to set a wallpaper, and what is
 * reported when that fails. Stub programs stand in for the desktops' own setters and record their
 * runs, so a test sets XDG_CURRENT_DESKTOP, calls the setter and compares the recorded runs or the
 * result's fields. The runs add up over a test, which is why a loop over several desktops has to
 * remember how many it has already seen.
 */
#include "platform/gui/DesktopWallpaper.h"

#include "platform/gui/tests/StubPrograms.h"

#include <gtest/gtest.h>

using platform::gui::DesktopFamily;
using platform::gui::DesktopWallpaperSetter;
using platform::gui::WallpaperPlacement;
using platform::gui::WallpaperResult;
using StubRun = StubPrograms::Run;

namespace {

// The apostrophe, spaces, $( ) and semicolon would be changed or acted on by a shell, and the
// apostrophe would end a quoted GVariant string early. The path has to arrive whole in the
// programs that take it plain, and percent-encoded in the address for gsettings.
constexpr const char* WallpaperFile = "/home/o'neil/My $(pictures);/wall.bmp";
// Its address as gsettings takes it: a GVariant string of the encoded path.
constexpr const char* Address = "'file:///home/o%27neil/My%20%24%28pictures%29%3B/wall.bmp'";

// Two monitors, the first listing its style, the second not.
constexpr const char* XfceListing = "printf '%s\\n' "
                                    "/backdrop/screen0/monitor0/workspace0/color-style "
                                    "/backdrop/screen0/monitor0/workspace0/image-style "
                                    "/backdrop/screen0/monitor0/workspace0/last-image "
                                    "/backdrop/screen0/monitorHDMI-1/workspace0/last-image "
                                    "/desktop-icons/style";

// GoogleTest builds a new fixture for each test, so the stubs and their recorded runs start afresh
// every time.
class DesktopWallpaperTest : public testing::Test {
protected:
    WallpaperResult set(const std::string& desktop, WallpaperPlacement placement) {
        // Holds only until this function returns, so one case's desktop does not leak into the
        // next.
        testsupport::ScopedEnvironmentVariable current("XDG_CURRENT_DESKTOP", desktop);
        return DesktopWallpaperSetter().SetWallpaper(WallpaperFile, placement, {});
    }

    StubPrograms stubs;
};

// Entries are tried from the left: "ubuntu" is not known and is passed over for GNOME, while LXQt
// wins over the LXDE behind it. The lower-case "xfce" shows that case does not count. An unknown
// name and an empty list both give Unknown.
TEST(DesktopFamily, TheFirstKnownDesktopOfTheListCounts) {
    EXPECT_EQ(platform::gui::desktopFamily("ubuntu:GNOME"), DesktopFamily::Gnome);
    EXPECT_EQ(platform::gui::desktopFamily("KDE"), DesktopFamily::Kde);
    EXPECT_EQ(platform::gui::desktopFamily("xfce"), DesktopFamily::Xfce);
    EXPECT_EQ(platform::gui::desktopFamily("LXQt:LXDE"), DesktopFamily::Lxqt);
    EXPECT_EQ(platform::gui::desktopFamily("X-Cinnamon"), DesktopFamily::Unknown);
    EXPECT_EQ(platform::gui::desktopFamily(""), DesktopFamily::Unknown);
}

TEST_F(DesktopWallpaperTest, EachDesktopGetsItsSetterWithThePlacementAsItsOwnOption) {
    for (const char* name : {"gsettings", "plasma-apply-wallpaperimage", "pcmanfm", "pcmanfm-qt"})
        stubs.add(name);
    // The listing call is "-c xfce4-desktop -l", so its third argument is -l and the stub prints
    // the properties. In the calls that set a value the third argument is -p, and nothing is
    // printed.
    stubs.add("xfconf-query", std::string("[ \"$3\" = -l ] && ") + XfceListing);
    const std::string schema = "org.gnome.desktop.background";
    const std::string monitor0 = "/backdrop/screen0/monitor0/workspace0/";
    const std::string hdmi = "/backdrop/screen0/monitorHDMI-1/workspace0/";
    const auto xfce = [&](const std::string& style) {
        // The listing comes first because it decides the rest: each last-image property found is
        // set to the file, and image-style is set only for the monitor that lists one. The HDMI
        // monitor therefore gets one call and monitor0 two, while color-style and the desktop
        // icons are left alone.
        return std::vector<StubRun>{
            {"xfconf-query", {"-c", "xfce4-desktop", "-l"}},
            {"xfconf-query", {"-c", "xfce4-desktop", "-p", monitor0 + "last-image", "-s", WallpaperFile}},
            {"xfconf-query", {"-c", "xfce4-desktop", "-p", monitor0 + "image-style", "-s", style}},
            {"xfconf-query", {"-c", "xfce4-desktop", "-p", hdmi + "last-image", "-s", WallpaperFile}},
        };
    };
    // The option carries its own single quotes, as gsettings reads a GVariant string. The picture
    // is set for both the light and the dark style before the placement.
    const auto gnome = [&](const std::string& option) {
        return std::vector<StubRun>{{"gsettings", {"set", schema, "picture-uri", Address}},
                                    {"gsettings", {"set", schema, "picture-uri-dark", Address}},
                                    {"gsettings", {"set", schema, "picture-options", option}}};
    };
    const struct {
        const char* desktop;
        WallpaperPlacement placement;
        std::vector<StubRun> expected;
    } cases[] = {
        {"ubuntu:GNOME", WallpaperPlacement::Stretched, gnome("'stretched'")},
        {"GNOME", WallpaperPlacement::Centered, gnome("'centered'")},
        {"GNOME", WallpaperPlacement::Tiled, gnome("'wallpaper'")},
        {"KDE", WallpaperPlacement::Tiled, {{"plasma-apply-wallpaperimage", {WallpaperFile}}}},
        {"XFCE", WallpaperPlacement::Stretched, xfce("3")},
        {"XFCE", WallpaperPlacement::Centered, xfce("1")},
        {"XFCE", WallpaperPlacement::Tiled, xfce("2")},
        {"LXDE",
         WallpaperPlacement::Stretched,
         {{"pcmanfm", {std::string("--set-wallpaper=") + WallpaperFile, "--wallpaper-mode=stretch"}}}},
        {"LXQt",
         WallpaperPlacement::Centered,
         {{"pcmanfm-qt", {std::string("--set-wallpaper=") + WallpaperFile, "--wallpaper-mode=center"}}}},
        {"LXDE",
         WallpaperPlacement::Tiled,
         {{"pcmanfm", {std::string("--set-wallpaper=") + WallpaperFile, "--wallpaper-mode=tile"}}}},
    };
    // Number of runs that earlier cases left in the record. The first GNOME case adds three, so
    // the second compares only from index 3 on.
    size_t seen = 0;
    for (const auto& c : cases) {
        const WallpaperResult result = set(c.desktop, c.placement);
        EXPECT_EQ(result.status, WallpaperResult::Status::Set) << c.desktop << " " << result.reason;
        const std::vector<StubRun> runs = stubs.runs();
        EXPECT_EQ(std::vector<StubRun>(runs.begin() + static_cast<long>(seen), runs.end()), c.expected) << c.desktop;
        seen = runs.size();
    }
}

TEST_F(DesktopWallpaperTest, AnUnknownDesktopStartsNothing) {
    stubs.add("gsettings");
    const WallpaperResult result = set("X-Cinnamon", WallpaperPlacement::Stretched);
    EXPECT_EQ(result.status, WallpaperResult::Status::NoSetter);
    EXPECT_EQ(result.desktop, "X-Cinnamon");
    EXPECT_TRUE(stubs.runs().empty());
}

TEST_F(DesktopWallpaperTest, TheFirstFailingStepEndsTheSettingAndNamesItsProgramAndReason) {
    stubs.add("gsettings");
    stubs.add("plasma-apply-wallpaperimage", "/bin/sleep 30");
    // A listing without a last-image property, so the Xfce case below finds no monitor to set.
    stubs.add("xfconf-query", "printf '%s\\n' /desktop-icons/style");
    {
        // Makes the stub end with exit code 1. The inner scope takes this back before the later
        // cases, so that they fail for their own reasons.
        testsupport::ScopedEnvironmentVariable failing("TESSELO_STUB_EXIT", "1");
        const WallpaperResult result = set("GNOME", WallpaperPlacement::Stretched);
        EXPECT_EQ(result.status, WallpaperResult::Status::Failed);
        EXPECT_EQ(result.setter, "gsettings");
        EXPECT_EQ(result.reason, "gsettings ended with exit code 1");
        // One run instead of three: the dark address and the placement are not tried after the
        // first call has failed.
        EXPECT_EQ(stubs.runs().size(), 1u);
    }

    // Nothing to set on this Xfce.
    WallpaperResult result = set("XFCE", WallpaperPlacement::Tiled);
    // The listing itself is no success: with no property to set, the result is Failed and names
    // the program that was asked.
    EXPECT_EQ(result.status, WallpaperResult::Status::Failed);
    EXPECT_EQ(result.setter, "xfconf-query");

    // Not installed.
    result = set("LXQt", WallpaperPlacement::Tiled);
    // This test adds no pcmanfm-qt stub, so the program is not found.
    EXPECT_EQ(result.status, WallpaperResult::Status::Failed);
    EXPECT_EQ(result.setter, "pcmanfm-qt");
    EXPECT_EQ(result.reason, "pcmanfm-qt is not installed");

    // Past its time-out the setter is ended.
    testsupport::ScopedEnvironmentVariable current("XDG_CURRENT_DESKTOP", "KDE");
    // Called directly because set() uses the default time-out. The stub sleeps for 30 seconds, so
    // 50 ms run out long before it could end, and the reason repeats the limit that was given.
    result = DesktopWallpaperSetter(50).SetWallpaper(WallpaperFile, WallpaperPlacement::Stretched, {});
    EXPECT_EQ(result.status, WallpaperResult::Status::Failed);
    EXPECT_EQ(result.setter, "plasma-apply-wallpaperimage");
    EXPECT_EQ(result.reason, "plasma-apply-wallpaperimage did not finish within 50 ms");
}

} // namespace
