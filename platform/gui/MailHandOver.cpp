#include "platform/gui/MailHandOver.h"

#include "platform/gui/DesktopProgram.h"

#include <QStandardPaths>

namespace platform::gui {

namespace {

constexpr const char* Program = "xdg-email";

} // namespace

bool XdgEmailHandOver::Available(std::string& reason) {
    if (!QStandardPaths::findExecutable(QString::fromLatin1(Program)).isEmpty())
        return true;
    reason = NotInstalled;
    return false;
}

MailHandOverResult XdgEmailHandOver::HandOver(const MailMessage& message) {
    std::vector<std::string> arguments{"--utf8", "--subject", message.subject, "--body", message.body};
    for (const std::string& file : message.attachments) {
        arguments.push_back("--attach");
        arguments.push_back(file);
    }
    const DesktopProgramRun run = runDesktopProgram(Program, arguments, timeoutMs_, AtTimeOut::LeaveRunning);
    MailHandOverResult result;
    switch (run.outcome) {
    case DesktopProgramRun::Outcome::NotFound:
        result.status = MailHandOverResult::Status::NoMailProgram;
        result.reason = NotInstalled;
        break;
    case DesktopProgramRun::Outcome::NotStarted:
        result.status = MailHandOverResult::Status::Failed;
        result.reason = std::string(Program) + " could not be started: " + run.reason;
        break;
    case DesktopProgramRun::Outcome::Exited:
        if (run.exitCode != 0) {
            result.status = MailHandOverResult::Status::Failed;
            result.reason = std::string(Program) + " ended with exit code " + std::to_string(run.exitCode);
        }
        break;
    case DesktopProgramRun::Outcome::TimedOut: break; // the mail program is showing the message
    }
    return result;
}

} // namespace platform::gui
