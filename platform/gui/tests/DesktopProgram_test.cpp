#include "platform/gui/DesktopProgram.h"
#include "platform/gui/DesktopWallpaper.h"
#include "platform/gui/MailHandOver.h"
#include "platform/gui/UrlOpener.h"
#include "platform/gui/tests/StubPrograms.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Whether the process ends: gone, or dead and not yet reaped by the one it
// was left to. (A process killed ends a moment later; a minute only ends a
// broken test.)
bool ends(pid_t pid) {
    for (int look = 0; look < 12000; ++look) {
        if (::kill(pid, 0) != 0 && errno == ESRCH)
            return true;
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string number, name, state;
        stat >> number >> name >> state;
        if (state == "Z")
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// A hand-over to a desktop program that never ends is stopped once its
// program runs: the program, and the one it started, are ended, and the
// hand-over says it did not happen.
TEST(DesktopProgram, AStopEndsAHandOverWhoseProgramNeverEnds) {
    StubPrograms stubs;
    const std::filesystem::path child = stubs.folder() / "child";
    const testsupport::ScopedEnvironmentVariable gnome("XDG_CURRENT_DESKTOP", "GNOME");
    const struct {
        const char* program;
        std::function<bool(const platform::gui::StopAsked& stopped)> handOver; // true: it says it happened
    } cases[] = {
        {"xdg-open",
         [](const auto& stopped) {
             return platform::gui::DesktopUrlOpener().OpenUrl("https://site.example/", stopped);
         }},
        {"xdg-email",
         [](const auto& stopped) {
             return !platform::gui::XdgEmailHandOver().HandOver({"subject", "body", {}}, stopped).IsCancelled();
         }},
        {"gsettings",
         [](const auto& stopped) {
             return platform::gui::DesktopWallpaperSetter()
                        .SetWallpaper("/tmp/wallpaper.bmp", platform::gui::WallpaperPlacement::Tiled, stopped)
                        .status == platform::gui::WallpaperResult::Status::Set;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        std::filesystem::remove(child);
        // It starts a program of its own (which writes its number), then
        // waits for it.
        stubs.add(c.program, "/bin/sh -c 'echo $$ > \"" + child.string() + "\"; exec /bin/sleep 3600' & wait");
        const auto started = [&] { return std::filesystem::exists(child) && std::filesystem::file_size(child) > 0; };
        EXPECT_FALSE(c.handOver(started));
        pid_t pid = 0;
        std::ifstream(child) >> pid;
        ASSERT_GT(pid, 0);
        EXPECT_TRUE(ends(pid)) << "what it started was ended";
    }
}

} // namespace
