#pragma once

#include "platform/Outcome.h"
#include "platform/gui/DesktopProgram.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform::gui {

// A message for the user to address and send in a mail program.
struct MailMessage {
    std::string subject;
    std::string body;
    // Files to attach, by path; the mail program shows them under their
    // file names.
    std::vector<std::string> attachments;
};

// Hands a message to the user's mail program, which shows its own window for
// the user to address and send it. Whether the user then sends it or cancels
// cannot be seen from here. The program hands mail over only through this
// interface, so tests put their own in its place.
class MailHandOver {
public:
    virtual ~MailHandOver() = default;
    // False, with the reason, when no message can be handed over.
    virtual bool Available(std::string& reason) = 0;
    // Done once the mail program has the message (or is still taking it);
    // refused when nothing that takes a message is set up; failed when the
    // hand-over failed; cancelled when stopped said so first (the desktop's
    // program is then ended). The reason says which, in the user's words.
    // It waits for the desktop, so it is called in a job.
    virtual Outcome<> HandOver(const MailMessage& message, const StopAsked& stopped) = 0;
};

// The desktop's mail hand-over: "xdg-email --utf8 --subject <subject> --body
// <body> --attach <file>..." found on PATH and started directly (never
// through a shell), waited for until it ends: it returns once the mail
// program has the message, and on a desktop without one it may take
// seconds to find that out. Its exit codes become reasons in the user's
// words: 3 (no mail program set up), 2 (an attachment it could not take)
// and any other failure (the mail program could not be started). A mail
// program may keep xdg-email waiting until its compose window closes, as
// the hand-over of a mail system does: at the time-out the message counts as
// handed over, and the program is left running.
class XdgEmailHandOver : public MailHandOver {
public:
    // The reasons given.
    static constexpr const char* NotInstalled = "no mail program was found (xdg-email is not installed)";
    static constexpr const char* NotSetUp = "no e-mail program is set up";
    static constexpr const char* NotAttached = "the picture could not be attached";
    static constexpr const char* NotStarted = "the mail program could not be started";

    explicit XdgEmailHandOver(int64_t timeoutMs = 120000) : timeoutMs_(timeoutMs) {}
    bool Available(std::string& reason) override;
    Outcome<> HandOver(const MailMessage& message, const StopAsked& stopped) override;

private:
    int64_t timeoutMs_;
};

} // namespace platform::gui
