/*
 * Sets the wallpaper by running the setter program of the desktop that the environment names.
 * SetWallpaper starts with a result whose status is Set and lends it to a SetterRun, through which
 * the function for each desktop runs its commands. A failing step writes its program and reason
 * into that shared result, and later steps then start nothing, so success is simply the absence of
 * a failure. The placement's enum value indexes the option table of each desktop function, so
 * those tables must keep the order stretched, centred, tiled.
 */
#include "platform/gui/DesktopWallpaper.h"

#include "platform/gui/DesktopProgram.h"

#include <QString>
#include <QStringList>
#include <QUrl>
#include <algorithm>
#include <array>
#include <sstream>
#include <vector>

namespace platform::gui {

namespace {

using Arguments = std::vector<std::string>;

// Runs the steps of one setter, stopping at the first that fails.
class SetterRun {
public:
    // The result and the stop callback are held by reference, so both must outlive this object.
    SetterRun(WallpaperResult& result, int64_t timeoutMs, const StopAsked& stopped)
        : result_(result), timeoutMs_(timeoutMs), stopped_(stopped) {}

    // The program's standard output when it succeeded; nothing otherwise.
    bool step(const std::string& program, const Arguments& arguments, std::string* output = nullptr) {
        if (result_.status == WallpaperResult::Status::Failed)
            return false;
        // The time-out applies to each step anew, so a setter of three steps may take up to three
        // times as long. Output is captured only when the caller passes a place for it.
        const DesktopProgramRun run =
            runDesktopProgram(program, arguments, timeoutMs_, AtTimeOut::End, stopped_, output != nullptr);
        if (run.outcome == DesktopProgramRun::Outcome::Exited && run.exitCode == 0) {
            if (output)
                *output = run.output;
            return true;
        }
        // An exit code means something only after a real exit; for the other outcomes the reason
        // given by the run is passed on.
        fail(program, run.outcome == DesktopProgramRun::Outcome::Exited
                          ? program + " ended with exit code " + std::to_string(run.exitCode)
                          : run.reason);
        return false;
    }

    void fail(const std::string& program, const std::string& reason) {
        result_.status = WallpaperResult::Status::Failed;
        result_.setter = program;
        result_.reason = reason;
    }

private:
    WallpaperResult& result_;
    int64_t timeoutMs_;
    const StopAsked& stopped_;
};

// The file's address with every character but the unreserved ones and "/"
// percent-encoded, as a GVariant string literal (it then holds no quote or
// backslash to escape).
std::string gnomeFileAddress(const std::string& path) {
    const QByteArray encoded = QUrl::toPercentEncoding(QString::fromStdString(path), "/");
    return "'file://" + encoded.toStdString() + "'";
}

void setGnome(SetterRun& run, const std::string& path, WallpaperPlacement placement) {
    // The inner single quotes belong to the values, since gsettings reads its argument as GVariant
    // text.
    static constexpr std::array<const char*, 3> options{"'stretched'", "'centered'", "'wallpaper'"};
    const std::string address = gnomeFileAddress(path);
    const std::string schema = "org.gnome.desktop.background";
    // Each key is its own gsettings call, so the keys set before a failing step keep their new
    // values.
    for (const Arguments& arguments :
         {Arguments{"set", schema, "picture-uri", address}, Arguments{"set", schema, "picture-uri-dark", address},
          Arguments{"set", schema, "picture-options", options[static_cast<size_t>(placement)]}})
        if (!run.step("gsettings", arguments))
            return;
}

void setXfce(SetterRun& run, const std::string& path, WallpaperPlacement placement) {
    static constexpr std::array<const char*, 3> styles{"3", "1", "2"};
    const std::string program = "xfconf-query";
    std::string listing;
    // Which backdrops exist depends on the machine, so the property names are read first and the
    // loop below works from that list.
    if (!run.step(program, {"-c", "xfce4-desktop", "-l"}, &listing))
        return;
    std::vector<std::string> properties;
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);) {
        const QString property = QString::fromStdString(line).trimmed();
        if (!property.isEmpty())
            properties.push_back(property.toStdString());
    }
    const std::string lastImage = "/last-image";
    bool any = false;
    for (const std::string& property : properties) {
        // A property that is nothing but the suffix is passed over too, since no backdrop path
        // would be left in front of it.
        if (property.size() <= lastImage.size() || !property.ends_with(lastImage))
            continue;
        any = true;
        if (!run.step(program, {"-c", "xfce4-desktop", "-p", property, "-s", path}))
            return;
        // For "/backdrop/screen0/monitor0/workspace0/last-image" this gives
        // "/backdrop/screen0/monitor0/workspace0/image-style". It is set only when listed, because
        // xfconf-query does not create a missing property unless told to, and the failed step
        // would end the whole setting.
        const std::string style = property.substr(0, property.size() - lastImage.size()) + "/image-style";
        if (std::find(properties.begin(), properties.end(), style) != properties.end() &&
            !run.step(program, {"-c", "xfce4-desktop", "-p", style, "-s", styles[static_cast<size_t>(placement)]}))
            return;
    }
    // Without a matching property no set command has run, and the status would still read Set.
    if (!any)
        run.fail(program, program + " lists no desktop background to set");
}

// Picture and mode go into one command, so there is no state in between where only one of them has
// been applied.
void setPcmanfm(SetterRun& run, const std::string& program, const std::string& path, WallpaperPlacement placement) {
    static constexpr std::array<const char*, 3> modes{"stretch", "center", "tile"};
    run.step(program,
             {"--set-wallpaper=" + path, std::string("--wallpaper-mode=") + modes[static_cast<size_t>(placement)]});
}

} // namespace

DesktopFamily desktopFamily(const std::string& currentDesktop) {
    static const struct {
        const char* name;
        DesktopFamily family;
    } known[] = {{"GNOME", DesktopFamily::Gnome},
                 {"KDE", DesktopFamily::Kde},
                 {"XFCE", DesktopFamily::Xfce},
                 {"LXDE", DesktopFamily::Lxde},
                 {"LXQt", DesktopFamily::Lxqt}};
    // The order of the desktop's list decides, not that of the table: "XFCE:GNOME" is Xfce. Names
    // must match as a whole, so "GNOME-Classic:GNOME" is recognised by its second entry.
    for (const QString& desktop : QString::fromStdString(currentDesktop).split(u':', Qt::SkipEmptyParts))
        for (const auto& entry : known)
            if (desktop.trimmed().compare(QLatin1String(entry.name), Qt::CaseInsensitive) == 0)
                return entry.family;
    return DesktopFamily::Unknown;
}

WallpaperResult DesktopWallpaperSetter::SetWallpaper(const std::string& picturePath, WallpaperPlacement placement,
                                                     const StopAsked& stopped) {
    WallpaperResult result;
    // An unset variable gives an empty text, which has no entries to match and so ends as
    // NoSetter.
    result.desktop = qEnvironmentVariable("XDG_CURRENT_DESKTOP").toStdString();
    SetterRun run(result, timeoutMs_, stopped);
    switch (desktopFamily(result.desktop)) {
    case DesktopFamily::Unknown: result.status = WallpaperResult::Status::NoSetter; break;
    case DesktopFamily::Gnome: setGnome(run, picturePath, placement); break;
    case DesktopFamily::Kde: run.step("plasma-apply-wallpaperimage", {picturePath}); break;
    case DesktopFamily::Xfce: setXfce(run, picturePath, placement); break;
    case DesktopFamily::Lxde: setPcmanfm(run, "pcmanfm", picturePath, placement); break;
    case DesktopFamily::Lxqt: setPcmanfm(run, "pcmanfm-qt", picturePath, placement); break;
    }
    return result;
}

} // namespace platform::gui
