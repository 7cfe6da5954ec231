#include "app/WallpaperCommand.h"

#include "app/OutputPicture.h"
#include "core/ui/Jobs.h"
#include "core/ui/MainWindowRoles.h"
#include "core/ui/modMainMessages.h"
#include "imaging/clsZbimageThumb.h"
#include "platform/Files.h"

#include <QStandardPaths>
#include <optional>

namespace fs = std::filesystem;
using platform::gui::WallpaperResult;

namespace {

constexpr const char* BitmapPrefix = "TesseloWallpaper-";
constexpr const char* BitmapSuffix = ".bmp";
constexpr const char* Title = "Wallpaper Wondra!";

// Clears the status line however the command ends.
class StatusScope {
public:
    StatusScope(modMain::MainWindowStatus& status, const std::string& text) : status_(status) {
        status_.SetStatusText(text);
    }
    ~StatusScope() { status_.SetStatusText(""); }
    StatusScope(const StatusScope&) = delete;
    StatusScope& operator=(const StatusScope&) = delete;

private:
    modMain::MainWindowStatus& status_;
};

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
// nullopt after message 10 or 40, or when the job was stopped.
std::optional<fs::path> writeBitmap(const platform::gui::Picture& picture, int32_t width, int32_t height,
                                    int32_t resizeMode, const fs::path& folder, const core::ImageServer& server,
                                    modMain::Jobs& jobs) {
    // The message a failure is told with, once the job has ended.
    int16_t failure = 0;
    std::optional<fs::path> bitmap;
    const modMain::JobResult<bool> written = modMain::RunForResult(
        jobs,
        [&](modMain::JobSteps& steps) {
            clsZbimageThumb thumb(steps.Server(server));
            thumb.RaiseErrors = false;
            thumb.setPicture(picture);
            const bool resized = thumb.Resize(width, height, resizeMode);
            // A call stopped part-way is a stop, not a failure.
            steps.Check();
            if (!resized) {
                failure = 10;
                throw modMain::JobFailed{};
            }
            steps.Next();
            std::error_code ec;
            fs::create_directories(folder, ec);
            bitmap = platform::createUniqueFile(folder, BitmapPrefix, BitmapSuffix);
            const bool saved = bitmap && thumb.SaveOutputImage(bitmap->string());
            steps.Check();
            if (!saved) {
                failure = 40;
                throw modMain::JobFailed{};
            }
            return true;
        },
        OutputStepText("Updating your wallpaper", 2));
    if (written)
        return bitmap;
    // Stopped or failed: no bitmap is left behind.
    if (bitmap) {
        std::error_code ec;
        fs::remove(*bitmap, ec);
    }
    if (failure != 0)
        modMain::ReportError(failure);
    return std::nullopt;
}

} // namespace

fs::path WallpaperFolder() { return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdString(); }

fs::path WallpaperCommand::folder() const { return services_.folder.empty() ? WallpaperFolder() : services_.folder; }

bool WallpaperCommand::Apply(const platform::gui::Picture& picture, int32_t width, int32_t height, int32_t resizeMode,
                             platform::gui::WallpaperPlacement placement) {
    const fs::path bitmaps = folder();
    std::optional<fs::path> bitmap;
    WallpaperResult result;
    {
        const StatusScope status(services_.status, "Updating your wallpaper\u2026");
        bitmap = writeBitmap(picture, width, height, resizeMode, bitmaps, services_.server, services_.jobs);
        if (!bitmap)
            return false;
        result = services_.setter.SetWallpaper(bitmap->string(), placement);
    }
    std::error_code ec;
    switch (result.status) {
    case WallpaperResult::Status::Set: removeOlderBitmaps(bitmaps, *bitmap); return true;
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
        return false;
    case WallpaperResult::Status::Failed:
        fs::remove(*bitmap, ec);
        modMain::MessageDialog("Unable to set the wallpaper: " + result.reason + ".", Title, true, false);
        return false;
    }
    return false;
}
