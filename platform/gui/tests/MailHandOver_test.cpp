/*
 * Checks how a mail message is handed to xdg-email and how its ending is turned into a result. A
 * stub takes the program's place, records its arguments and ends with the exit code that a test
 * sets in the environment. Done, Refused and Failed are told apart by that code, by whether the
 * program is found, and by whether it is still running at the time-out.
 */
#include "platform/gui/MailHandOver.h"
#include "platform/gui/tests/StubPrograms.h"
#include "testsupport/GiveUp.h"

#include <filesystem>
#include <gtest/gtest.h>

using platform::Ending;
using platform::gui::MailMessage;
using platform::gui::XdgEmailHandOver;

namespace {

// Quotes, $( ), backquotes, a semicolon and a file name with spaces and brackets would be acted on
// or split by a shell. The recorded arguments must equal them character for character, line ends
// included.
const MailMessage Message{"Subject \"quoted\"", "line one\r\n$(rm -rf ~); `x`\r\n", {"/tmp/a (b).jpg", "/tmp/c.vjDes"}};

TEST(MailHandOver, HandsTheMessageToXdgEmailAsItsArgumentVector) {
    StubPrograms stubs;
    stubs.add("xdg-email");
    XdgEmailHandOver mail;
    std::string reason;
    EXPECT_TRUE(mail.Available(reason));
    const platform::Outcome<> result = mail.HandOver(Message, {});
    EXPECT_TRUE(result.IsDone());
    EXPECT_EQ(stubs.runs(),
              (std::vector<StubPrograms::Run>{{"xdg-email",
                                               {"--utf8", "--subject", Message.subject, "--body", Message.body,
                                                "--attach", "/tmp/a (b).jpg", "--attach", "/tmp/c.vjDes"}}}));
}

TEST(MailHandOver, WithoutXdgEmailThereIsNoMailProgram) {
    StubPrograms stubs;
    XdgEmailHandOver mail;
    std::string reason;
    EXPECT_FALSE(mail.Available(reason));
    EXPECT_EQ(reason, "no mail program was found (xdg-email is not installed)");
    const platform::Outcome<> result = mail.HandOver(Message, {});
    EXPECT_TRUE(result.IsRefused());
    // Handing over without asking Available first is refused with the same reason that Available
    // gives.
    EXPECT_EQ(result.Reason(), reason);
}

TEST(MailHandOver, AFailedHandOverSaysWhatFailedInTheUsersWords) {
    StubPrograms stubs;
    stubs.add("xdg-email");
    // Only exit code 3 counts as Refused; the others are failures, and 1 and 4 share one reason.
    const struct {
        const char* exitCode;
        Ending status;
        const char* reason;
    } cases[] = {
        {"3", Ending::Refused, "no e-mail program is set up"},
        {"2", Ending::Failed, "the picture could not be attached"},
        {"4", Ending::Failed, "the mail program could not be started"},
        {"1", Ending::Failed, "the mail program could not be started"},
    };
    for (const auto& c : cases) {
        testsupport::ScopedEnvironmentVariable failing("TESSELO_STUB_EXIT", c.exitCode);
        const platform::Outcome<> result = XdgEmailHandOver().HandOver(Message, {});
        EXPECT_EQ(result.State(), c.status) << c.exitCode;
        EXPECT_EQ(result.Reason(), c.reason) << c.exitCode;
    }
}

TEST(MailHandOver, WaitsForXdgEmailThatTakesSecondsToFail) {
    // As xdg-email does on a desktop without a mail program: seconds of
    // looking, then exit code 3.
    StubPrograms stubs;
    // The default time-out has to be longer than these 5.5 seconds. A shorter one would take the
    // program for still open and report Done, so the user would not hear of the failure.
    stubs.add("xdg-email", "/bin/sleep 5.5");
    testsupport::ScopedEnvironmentVariable failing("TESSELO_STUB_EXIT", "3");
    const platform::Outcome<> result = XdgEmailHandOver().HandOver(Message, {});
    EXPECT_TRUE(result.IsRefused());
    EXPECT_EQ(result.Reason(), "no e-mail program is set up");
}

TEST(MailHandOver, AMailProgramStillOpenAtTheTimeOutHasTheMessageAndRunsOn) {
    StubPrograms stubs;
    const std::filesystem::path release = stubs.folder() / "release";
    const std::filesystem::path ended = stubs.folder() / "ended";
    // The stub loops until the file "release" appears and only then writes "ended", so a stub that
    // was killed could not write it.
    stubs.add("xdg-email",
              "while [ ! -e '" + release.string() + "' ]; do /bin/sleep 0.01; done; : > '" + ended.string() + "'");
    const platform::Outcome<> result = XdgEmailHandOver(30).HandOver(Message, {});
    EXPECT_TRUE(result.IsDone());

    // Still running: it ends of itself once let go.
    EXPECT_FALSE(std::filesystem::exists(ended));
    // Lets the stub leave its loop. Had the time-out ended it, "ended" would not appear and the
    // wait below would fail.
    testsupport::writeFile(release, "");
    EXPECT_TRUE(testsupport::waitUntil([&ended] { return std::filesystem::exists(ended); }));
}

} // namespace
