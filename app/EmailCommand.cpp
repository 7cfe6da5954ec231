/*
 * Turns one picture, and a design text if there is one, into attachment files and passes them to
 * the mail program. Send first gets the shared folder, then names both files from one clock
 * reading, makes the thumbnail in a job, writes the design, and hands over the message in a second
 * job. Each stage returns early when it fails or is stopped, so the mail program is reached only
 * once the attachments are written. The folder belongs to the EmailFolder passed in, which must
 * outlive the mail program's reading of the files.
 */
#include "app/EmailCommand.h"

#include "app/OutputPicture.h"
#include "core/services/modGlobal.h"
#include "core/services/modImgUtils.h"
#include "core/ui/Jobs.h"
#include "core/ui/MainWindowRoles.h"
#include "imaging/clsZbimageThumb.h"
#include "platform/Files.h"
#include "platform/gui/MailHandOver.h"

#include <algorithm>

namespace fs = std::filesystem;

namespace {

constexpr int32_t MinimumSize = 100;
constexpr uint8_t JpegQuality = 85;
constexpr int32_t JpegType = 17;

} // namespace

EmailFolder::~EmailFolder() {
    // Nothing is removed if no folder was ever made. The error code overload keeps a failed
    // removal from throwing out of the destructor.
    if (folder_) {
        std::error_code ignored;
        fs::remove_all(*folder_, ignored);
    }
}

platform::Outcome<fs::path> EmailFolder::Path() {
    std::string reason;
    // A folder once made is reused by later messages. After a failure folder_ stays empty, so the
    // next call tries again.
    if (!folder_)
        folder_ = platform::createPrivateFolder(parent_.empty() ? fs::path(modGlobal::TemporaryFolder()) : parent_,
                                                "TesseloMail", &reason);
    if (!folder_)
        return platform::Outcome<fs::path>::Failed(std::move(reason));
    return platform::Outcome<fs::path>::Done(*folder_);
}

std::string EmailBody(const modMain::WebSite& site) {
    return "\t*** This art work was created using Tesselo!\r\n"
           "\t*** Get your own free copy of Tesselo! from the " +
           site.name + " web site (" + site.Root() + ").\r\n\r\n";
}

std::string EmailId(core::Currency systemTimeMs) {
    std::string digits = core::Variant(systemTimeMs).toString();
    std::erase(digits, '.');
    // The last digits change fastest, so they tell messages apart. 1234567890.1234 becomes
    // 12345678901234 and then 78901234. Eight digits are at most 99999999, which fits the int that
    // stoi returns.
    if (digits.size() > 8)
        digits.erase(0, digits.size() - 8);
    return modGlobal::NumberToLetters(std::stoi(digits), 0);
}

EmailSender::EmailSender(Services services) : services_(std::move(services)) {
    if (!services_.clock)
        services_.clock = modGlobal::GetSystemTimeMs;
}

platform::Outcome<> EmailSender::Send(const EmailContent& content) {
    modMain::MainWindowStatus& status = services_.status;
    status.SetStatusText("Preparing image thumbnail...");
    // Smaller requests are raised: 60 becomes 100, while the default 200 stays.
    const int32_t size = std::max(content.size, MinimumSize);
    status.SetStatusText("Creating image thumbnail...");

    const platform::Outcome<fs::path> folder = services_.folder.Path();
    if (!folder)
        return platform::Outcome<>::EndedAs(folder);
    const std::string id = EmailId(services_.clock());
    const std::string thumbnailPath = (*folder / ("Tesselo (" + id + ").jpg")).string();
    const std::string designPath = (*folder / ("Tesselo (" + id + ").vjDes")).string();

    // Made and written off the window's thread; the server writes the file
    // whole or not at all, so a stopped one leaves no thumbnail.
    const platform::Outcome<bool> made = modMain::RunForResult(
        services_.jobs,
        [&](modMain::JobSteps& steps) {
            clsZbimageThumb thumb(steps.Server(services_.server));
            // Failed calls then come back as false, with the reason in ErrorText, which the check
            // at the job's end relies on.
            thumb.RaiseErrors = false;
            thumb.setQuality(JpegQuality);
            thumb.setBlobType(JpegType);
            // (A camera's photo takes a while to encode: a stop ends it part-way.)
            thumb.setImage(modImgUtils::PictureFileOf(steps, content.picture));
            bool fitted = false;
            if (content.asArtWork) {
                thumb.setMaxWidth(size);
                thumb.setMaxHeight(size);
                fitted = thumb.Thumbnail();
            } else {
                fitted = thumb.Resize(size, size, clsZbimageThumb::FitPlain);
            }
            // Saving is the second of the two steps announced to the job, and is skipped when
            // fitting failed.
            if (fitted) {
                steps.Next();
                fitted = thumb.SaveOutputImage(thumbnailPath);
            }
            // A call stopped part-way is a stop, not a failure.
            steps.Check();
            if (!fitted)
                throw modMain::JobFailed{thumb.ErrorText()};
            return true;
        },
        OutputStepText("Creating image thumbnail", 2));
    if (!made)
        return platform::Outcome<>::EndedAs(made);
    // Written only after the thumbnail succeeded, so a stopped job leaves no design file either.
    // An empty pattern skips the write and the attachment.
    if (std::string unwritten;
        !content.pattern.empty() && !platform::writeFileAtomically(designPath, content.pattern, &unwritten))
        return platform::Outcome<>::Failed("Unable to write " + designPath + ": " + unwritten);

    status.SetStatusText("Preparing your email...");
    platform::gui::MailMessage message{EmailSubject, EmailBody(modMain::ConfiguredSite()), {thumbnailPath}};
    if (!content.pattern.empty())
        message.attachments.push_back(designPath);
    status.SetStatusText("Your email is ready to address and send...");
    // The mail program may keep its hand-over waiting for as long as its
    // window is open: it is waited for in a job, which a stop ends with it.
    const platform::Outcome<platform::Outcome<>> handed =
        modMain::RunForResult(services_.jobs, [&](modMain::JobSteps& steps) {
            return services_.mail.HandOver(message, [&steps] { return steps.Stopping(); });
        });
    // Two results are nested here: the outer tells how the job ended, the inner how the hand-over
    // itself ended. The inner one may be read only after the outer is known to hold a value.
    if (!handed)
        return platform::Outcome<>::EndedAs(handed);
    if (handed->IsCancelled())
        return platform::Outcome<>::Cancelled();
    if (!*handed)
        return platform::Outcome<>::Failed(handed->Reason());
    return *handed;
}
