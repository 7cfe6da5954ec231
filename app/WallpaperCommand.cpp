#include "app/WallpaperCommand.h"

#include "app/OutputDialogJobs.h"
#include "core/ui/MainWindowRoles.h"
#include "core/ui/modMainMessages.h"
#include "platform/Files.h"

#include <QStandardPaths>
#include <cerrno>
#include <cstring>
#include <optional>

namespace fs = std::filesystem;
using platform::gui::WallpaperResult;

namespace {

constexpr const char* BitmapPrefix = "TesseloWallpaper-";
constexpr const char* BitmapSuffix = ".bmp";
constexpr const char* Title = "Wallpaper Wondra!";

bool isWallpaperBitmap(const fs::path& file) {
    const std::string name = file.filename().string();
    return name.starts_with(BitmapPrefix) && name.ends_with(BitmapSuffix);
}

// Removes every wallpaper bitmap of the folder but the one kept.
void removeOlderBitmaps(const fs::path& folder, const fs::path& kept) {
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec))
        if (entry.path() != kept && isWallpaperBitmap(entry.path()))
            fs::remove(entry.path(), ec);
}

// A new bitmap of the picture in the folder, resized and written as a job;
// how that ended, and why when it was not written. The bitmap is removed
// again unless it was written.
ResizedSave writeBitmap(const platform::gui::Picture& picture, int32_t width, int32_t height, int32_t resizeMode,
                        const fs::path& folder, const core::ImageServer& server, modMain::Jobs& jobs,
                        std::optional<fs::path>& bitmap, std::string& reason) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    bitmap = platform::createUniqueFile(folder, BitmapPrefix, BitmapSuffix);
    if (!bitmap) {
        reason = std::strerror(errno);
        return ResizedSave::NotWritten;
    }
    const ResizedSave saved = SaveResizedPicture(jobs, server, picture, width, height, resizeMode, bitmap->string(),
                                                 "Updating your wallpaper", reason);
    if (saved != ResizedSave::Written) {
        fs::remove(*bitmap, ec);
        bitmap.reset();
    }
    return saved;
}

} // namespace

fs::path WallpaperFolder() { return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdString(); }

fs::path WallpaperCommand::folder() const { return services_.folder.empty() ? WallpaperFolder() : services_.folder; }

WallpaperCommand::Applied WallpaperCommand::Apply(const platform::gui::Picture& picture, int32_t width, int32_t height,
                                                  int32_t resizeMode, platform::gui::WallpaperPlacement placement) {
    const fs::path bitmaps = folder();
    std::optional<fs::path> bitmap;
    WallpaperResult result;
    std::string reason;
    ResizedSave saved = ResizedSave::Written;
    {
        // However the command ends, the line shows again what it showed.
        const StatusLineKept kept(services_.status);
        services_.status.SetStatusText("Updating your wallpaper\u2026");
        saved = writeBitmap(picture, width, height, resizeMode, bitmaps, services_.server, services_.jobs, bitmap,
                            reason);
        if (saved == ResizedSave::Written) {
            // The desktop's setter may never end: it is waited for in a job,
            // which a stop ends with it.
            const platform::Outcome<WallpaperResult> set =
                modMain::RunForResult(services_.jobs, [&](modMain::JobSteps& steps) {
                    return services_.setter.SetWallpaper(bitmap->string(), placement,
                                                         [&steps] { return steps.Stopping(); });
                });
            if (set.IsCancelled()) {
                std::error_code ec;
                fs::remove(*bitmap, ec);
                return Applied::Stopped;
            }
            if (set) {
                result = *set;
            } else {
                result.status = WallpaperResult::Status::Failed;
                result.reason = set.Reason();
            }
        }
    }
    switch (saved) {
    case ResizedSave::Written: break;
    // Stopped: nothing is said.
    case ResizedSave::Stopped: return Applied::Stopped;
    case ResizedSave::NotResized: modMain::ReportErrorWithReason(10, reason); return Applied::NotSet;
    case ResizedSave::NotWritten: modMain::ReportErrorWithReason(40, reason); return Applied::NotSet;
    }
    std::error_code ec;
    switch (result.status) {
    case WallpaperResult::Status::Set: removeOlderBitmaps(bitmaps, *bitmap); return Applied::Set;
    case WallpaperResult::Status::NoSetter:
        // The user can still choose the picture in the desktop's own
        // settings: it is kept, and the earlier ones go.
        removeOlderBitmaps(bitmaps, *bitmap);
        modMain::MessageDialog("Tesselo! cannot set the wallpaper on this desktop (" +
                                   (result.desktop.empty() ? std::string("unknown") : result.desktop) +
                                   "): it knows how to on GNOME, KDE Plasma, Xfce, LXDE and LXQt.\r\r"
                                   "Your picture was saved as\r" +
                                   bitmap->string() +
                                   "\rYou can choose it as the wallpaper in your desktop's settings.",
                               Title, true, false);
        return Applied::NotSet;
    case WallpaperResult::Status::Failed:
        fs::remove(*bitmap, ec);
        modMain::MessageDialog("Unable to set the wallpaper: " + result.reason + ".", Title, true, false);
        return Applied::NotSet;
    }
    return Applied::NotSet;
}
