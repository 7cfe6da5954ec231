#pragma once

#include "core/services/ImageServer.h"
#include "platform/gui/DesktopWallpaper.h"
#include "platform/gui/Picture.h"

#include <cstdint>
#include <filesystem>

namespace modMain {
class Jobs;
class MainWindowStatus;
} // namespace modMain

// The user's own data folder, where the wallpaper bitmaps lie: a folder the
// user can always write, unlike the system's or the program's.
std::filesystem::path WallpaperFolder();

// Makes a picture the desktop's wallpaper. Each time it writes a bitmap of a
// new name ("TesseloWallpaper-<hex digits>.bmp"), since a desktop does not
// load a wallpaper again whose address is unchanged; once the desktop shows
// it, the bitmaps of earlier times are removed.
class WallpaperCommand {
public:
    struct Services {
        modMain::MainWindowStatus& status;
        // Runs the making of the bitmap (a modal dialog's: ForDialog).
        modMain::Jobs& jobs;
        platform::gui::WallpaperSetter& setter;
        core::ImageServer server = core::ImageServer();
        // Where the bitmaps go; WallpaperFolder() when empty.
        std::filesystem::path folder = {};
    };

    explicit WallpaperCommand(Services services) : services_(std::move(services)) {}

    enum class Applied {
        // The desktop shows it.
        Set,
        // It was not set, and the user was told why.
        NotSet,
        // The user stopped the making of its bitmap or the setter: nothing
        // was said.
        Stopped,
    };
    // The picture resized to exactly width x height pixels (resize mode 0
    // plain, which keeps a design's cells sharp, or 1 smooth) becomes the
    // wallpaper, placed as given. The status line says "Updating your
    // wallpaper…" meanwhile. A picture that cannot be resized is message
    // 10, a bitmap that cannot be written message 40; a desktop without a
    // known setter keeps the bitmap and tells where it is; a setter that
    // fails is named with its reason, and its bitmap goes. The bitmap is
    // made and written as a job that Escape or Cancel stops, and the
    // desktop's setter is waited for in another, which a stop ends with the
    // setter: a stopped one leaves no bitmap and says nothing.
    Applied Apply(const platform::gui::Picture& picture, int32_t width, int32_t height, int32_t resizeMode,
                  platform::gui::WallpaperPlacement placement);

private:
    std::filesystem::path folder() const;

    Services services_;
};
