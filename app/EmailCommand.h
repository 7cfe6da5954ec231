#pragma once

#include "core/model/Variant.h"
#include "core/services/ImageServer.h"
#include "core/services/ProgramSite.h"
#include "platform/Outcome.h"
#include "platform/gui/Picture.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace modMain {
class Jobs;
class MainWindowStatus;
} // namespace modMain
namespace platform::gui {
class MailHandOver;
}

// The private folder (mode 0700) that e-mail attachments are written to
// under the names the mail program shows. A mail program reads them some
// time after the hand-over returns, so they stay until the program ends:
// the folder is made on first use and removed, with what it holds, when
// this object goes.
class EmailFolder {
public:
    // In parent; the user's temporary folder when none is given.
    explicit EmailFolder(std::filesystem::path parent = {}) : parent_(std::move(parent)) {}
    ~EmailFolder();
    EmailFolder(const EmailFolder&) = delete;
    EmailFolder& operator=(const EmailFolder&) = delete;

    // The folder; failed, with the reason, when it cannot be made.
    platform::Outcome<std::filesystem::path> Path();

private:
    std::filesystem::path parent_;
    std::optional<std::filesystem::path> folder_;
};

inline constexpr const char* EmailSubject = "Tesselo! for you.";

// The message's two lines, the second inviting the reader to the site.
std::string EmailBody(const modMain::WebSite& site);

// A short run of lower-case letters from the system time in milliseconds
// (modGlobal::GetSystemTimeMs), keeping the attachments of one message
// together and apart from earlier ones: the time as text without its
// decimal point, its last eight digits, in letters (modGlobal::NumberToLetters).
std::string EmailId(core::Currency systemTimeMs);

// What one message sends: the picture as a JPEG thumbnail of Size pixels
// (fitted smoothly for art work, scaled plainly for a design, whose cells
// stay sharp) and, with a design text, the design file.
struct EmailContent {
    platform::gui::Picture picture;
    bool asArtWork = false;
    std::string pattern;
    int32_t size = 200;
};

// Writes a message's attachments and hands it to the mail program, telling
// each step on the status line.
class EmailSender {
public:
    struct Services {
        modMain::MainWindowStatus& status;
        // Runs the making of the thumbnail (a modal dialog's: ForDialog).
        modMain::Jobs& jobs;
        platform::gui::MailHandOver& mail;
        EmailFolder& folder;
        core::ImageServer server = core::ImageServer();
        std::function<core::Currency()> clock = {}; // modGlobal::GetSystemTimeMs when none
    };

    explicit EmailSender(Services services);

    // The thumbnail is made and written as a job, the window turning and
    // the user able to stop it; then the message is handed over, in a job
    // too. Done once the message is with the mail program; cancelled when
    // the user stopped the making of the thumbnail or the hand-over;
    // otherwise nothing was sent, for the reason given.
    platform::Outcome<> Send(const EmailContent& content);

private:
    Services services_;
};
