/*
 * Hands a message to the desktop by running xdg-email and turns the way the run ended, or its exit
 * code, into an Outcome with a reason for the user.
 */
#include "platform/gui/MailHandOver.h"

#include "platform/gui/DesktopProgram.h"

#include <QStandardPaths>

namespace platform::gui {

namespace {

constexpr const char* Program = "xdg-email";

// xdg-email's exit codes of a failure: a file that could not be read, and no
// mail program found.
constexpr int FileNotFound = 2;
constexpr int NoMailTool = 3;

} // namespace

// The reason is written only when the answer is false.
bool XdgEmailHandOver::Available(std::string& reason) {
    if (!QStandardPaths::findExecutable(QString::fromLatin1(Program)).isEmpty())
        return true;
    reason = NotInstalled;
    return false;
}

Outcome<> XdgEmailHandOver::HandOver(const MailMessage& message, const StopAsked& stopped) {
    // Each value is an argument of its own, so spaces or quotes in a subject or path need no
    // escaping.
    std::vector<std::string> arguments{"--utf8", "--subject", message.subject, "--body", message.body};
    for (const std::string& file : message.attachments) {
        arguments.push_back("--attach");
        arguments.push_back(file);
    }
    const DesktopProgramRun run = runDesktopProgram(Program, arguments, timeoutMs_, AtTimeOut::LeaveRunning, stopped);
    switch (run.outcome) {
    case DesktopProgramRun::Outcome::NotFound: return Outcome<>::Refused(NotInstalled);
    case DesktopProgramRun::Outcome::NotStarted: return Outcome<>::Failed(NotStarted);
    case DesktopProgramRun::Outcome::Stopped: return Outcome<>::Cancelled();
    case DesktopProgramRun::Outcome::Exited:
        // Tested before the other non-zero codes because a missing mail program is a refusal, not
        // a failure. Code 2 then gives NotAttached, and any other non-zero code NotStarted.
        if (run.exitCode == NoMailTool)
            return Outcome<>::Refused(NotSetUp);
        if (run.exitCode != 0)
            return Outcome<>::Failed(run.exitCode == FileNotFound ? NotAttached : NotStarted);
        break;
    case DesktopProgramRun::Outcome::TimedOut: break; // the mail program is showing the message
    }
    return Outcome<>::Done();
}

} // namespace platform::gui
