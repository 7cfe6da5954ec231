#include "core/ui/modMainMessages.h"

#include "platform/RunTimeError.h"
#include "platform/widgets/MessageDialog.h"

using core::Variant;

namespace modMain {

namespace {

constexpr char CR = '\r'; // message lines end in a lone carriage return

struct UserError {
    int16_t code;
    const char* text;
    bool reason;
};

constexpr UserError UserErrorTable[] = {
    {10, "Unable to use that picture.", false},
    {20, "Unable to save that pattern.", true},
    {30, "Unable to open that pattern.", false},
    {40, "Unable to save that picture.", false},
    {100, "That is not a valid portfolio.", false},
    {110, "That portfolio is empty.", false},
    {120, "Unable to save that portfolio!", true},
    // A sound document may hold more than the page takes: the reason gives
    // the numbers.
    {130, "That portfolio is larger than the page can take.", true},
    {200, "That is not a valid mosaic.", false},
    {210, "That mosaic is empty.", false},
    {220, "Unable to save that mosaic!", true},
    {230, "That mosaic is larger than the page can take.", true},
    {300, "That is not a valid presentation.", false},
    {310, "That presentation is empty.", false},
    {320, "Unable to save that presentation!", true},
    {500, "Unable to send that message!", true},
    {510, "There was a problem while initialising the email (MAPI) subsystem!", true},
    {600, "Print error!", true},
};
constexpr int16_t InstallerProblem = 700;

// The first detail as text. Every caller passes one for the codes that show
// it; without one the reason is empty rather than a second error raised
// from inside the error report. Null joins as nothing, as in text
// concatenation.
std::string firstDetail(const std::vector<Variant>& details) {
    if (details.empty() || details.front().isNull())
        return {};
    return details.front().toString();
}

// withReason: every code of the table shows its reason, even an empty one.
// A code whose text asks for no reason still shows one that a caller gives:
// the user is told why whenever the caller knows.
std::string codeText(int16_t code, const std::vector<Variant>& details, bool withReason = false) {
    if (code == InstallerProblem)
        return std::string("The installer has found a problem!") + CR + CR + "Description: " + firstDetail(details) +
               CR + CR + "the Installer cannot complete, please try again later.";
    const std::string reason = firstDetail(details);
    for (const UserError& error : UserErrorTable)
        if (error.code == code)
            return error.reason || withReason || !reason.empty() ? std::string(error.text) + CR + "Reason: " + reason
                                                                 : error.text;
    return "Unknown error.";
}

std::string wholeMessage(int16_t code, const std::string& text) {
    return std::string("There has been an error.") + CR + CR + "Details: Error (" + std::to_string(code) + ") " + text +
           CR + CR + "We are sorry that this has happened. " + "If you think this is a problem with Tesselo!, " +
           "then please post a support call using Tesselo! online.";
}

} // namespace

bool MessageDialog(const std::string& Message, const std::string& Title, bool OKonly, bool YesNo) {
    return platform::gui::runMessageDialog(Message, Title, OKonly, YesNo);
}

std::string UserErrorMessage(int16_t Code, const std::vector<Variant>& Details) {
    return wholeMessage(Code, codeText(Code, Details));
}

void ReportError(int16_t Code, const std::vector<Variant>& Details) {
    MessageDialog(UserErrorMessage(Code, Details), "Error", true, false);
}

std::string UserErrorMessageWithReason(int16_t Code, const std::string& reason) {
    return wholeMessage(Code, codeText(Code, {Variant(reason)}, true));
}

void ReportErrorWithReason(int16_t Code, const std::string& reason) {
    MessageDialog(UserErrorMessageWithReason(Code, reason), "Error", true, false);
}

std::optional<std::string> ReasonWorkFailed(const std::function<void()>& work) {
    try {
        work();
    } catch (const RunTimeError& error) {
        return error.description();
    } catch (const std::exception& error) {
        return error.what();
    }
    return std::nullopt;
}

} // namespace modMain
