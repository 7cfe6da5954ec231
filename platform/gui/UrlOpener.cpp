#include "platform/gui/UrlOpener.h"

#include "platform/gui/DesktopProgram.h"

#include <QDesktopServices>
#include <QUrl>

namespace platform::gui {

bool DesktopUrlOpener::OpenUrl(const std::string& address, const StopAsked& stopped) {
    // Strict parsing keeps an encoded address as it is ("+" and "%2B" stay
    // apart) and refuses one that is not a valid address. A whole address
    // begins with its scheme, so xdg-open never takes it for an option.
    const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
    if (!url.isValid() || url.isRelative())
        return false;
    // QDesktopServices only starts xdg-open and takes that for success, so
    // the program waits for it and reads its exit code itself.
    const DesktopProgramRun run =
        runDesktopProgram("xdg-open", {address}, timeoutMs_, AtTimeOut::LeaveRunning, stopped);
    switch (run.outcome) {
    case DesktopProgramRun::Outcome::NotFound: return QDesktopServices::openUrl(url);
    case DesktopProgramRun::Outcome::NotStarted:
    case DesktopProgramRun::Outcome::Stopped: return false;
    case DesktopProgramRun::Outcome::Exited: return run.exitCode == 0;
    case DesktopProgramRun::Outcome::TimedOut: return true; // the browser has it and is showing it
    }
    return false;
}

} // namespace platform::gui
