#pragma once

#include "platform/gui/DesktopProgram.h"

#include <cstdint>
#include <string>

namespace platform::gui {

// How the wallpaper lies on the desktop.
enum class WallpaperPlacement { Stretched, Centered, Tiled };

// What became of setting the wallpaper.
struct WallpaperResult {
    enum class Status {
        Set,      // the desktop shows the picture
        NoSetter, // this desktop has no setter known here; nothing was started
        Failed,   // the setter failed: setter and reason say how
    };
    Status status = Status::Set;
    // The desktop as XDG_CURRENT_DESKTOP names it ("" when unset).
    std::string desktop;
    // The program that failed, and why, naming it ("gsettings ended with
    // exit code 1", "gsettings is not installed", "gsettings did not finish
    // within 15 seconds").
    std::string setter;
    std::string reason;
};

// Makes a picture file the desktop's wallpaper. The program sets the
// wallpaper only through this interface, so tests put their own in its place.
class WallpaperSetter {
public:
    virtual ~WallpaperSetter() = default;
    // It waits for the desktop's setter, so it is called in a job; once
    // stopped says so, the setter is ended and the setting fails.
    virtual WallpaperResult SetWallpaper(const std::string& picturePath, WallpaperPlacement placement,
                                         const StopAsked& stopped) = 0;
};

// The desktops whose own setter is known.
enum class DesktopFamily { Unknown, Gnome, Kde, Xfce, Lxde, Lxqt };

// The first desktop of XDG_CURRENT_DESKTOP's colon-separated list that is
// known ("ubuntu:GNOME" is GNOME), compared without regard to case.
DesktopFamily desktopFamily(const std::string& currentDesktop);

// The desktop's own setter, chosen by XDG_CURRENT_DESKTOP at every call and
// run through the process layer (found on PATH, never through a shell):
// - GNOME: gsettings sets org.gnome.desktop.background picture-uri and
//   picture-uri-dark to the file's address and picture-options to
//   "stretched", "centered" or "wallpaper";
// - KDE Plasma: plasma-apply-wallpaperimage with the file (Plasma keeps its
//   own placement);
// - Xfce: xfconf-query lists the xfce4-desktop properties and sets every
//   ".../last-image" to the file and its ".../image-style", where listed, to
//   3 (stretched), 1 (centred) or 2 (tiled);
// - LXDE and LXQt: pcmanfm or pcmanfm-qt with --set-wallpaper and
//   --wallpaper-mode stretch, center or tile.
// The first step that fails ends the setting: an exit code other than 0, a
// setter that is not installed, or one still running at the time-out or
// the stop, which is then ended.
class DesktopWallpaperSetter : public WallpaperSetter {
public:
    explicit DesktopWallpaperSetter(int64_t timeoutMs = 15000) : timeoutMs_(timeoutMs) {}
    WallpaperResult SetWallpaper(const std::string& picturePath, WallpaperPlacement placement,
                                 const StopAsked& stopped) override;

private:
    int64_t timeoutMs_;
};

} // namespace platform::gui
