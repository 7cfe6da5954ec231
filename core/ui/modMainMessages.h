#pragma once

#include "core/model/Variant.h"
#include "core/ui/MainWindowRoles.h"

#include <cstdint>
#include <string>
#include <vector>

// The busy state of the main window, the message dialog and the numbered
// user messages.
namespace modMain {

// Disables the window with the hourglass pointer, and restores it. There is
// no count: the first EndBusy ends any number of BeginBusy calls. (Defined
// here, on the role alone, so that models keep a window busy without linking
// the window services.)
inline void BeginBusy(MainWindowBusy& window) {
    window.SetEnabled(false);
    window.SetMousePointer(HourglassPointer);
}
inline void EndBusy(MainWindowBusy& window) {
    window.SetEnabled(true);
    window.SetMousePointer(DefaultPointer);
}

// Keeps the window busy for the length of a scope: BeginBusy when made,
// EndBusy when left, however it is left, so an error cannot leave the
// window disabled. Like EndBusy it keeps no count: the first guard to end
// ends the busy state of any guard around it too. The window must outlive
// the guard.
class BusyGuard {
public:
    explicit BusyGuard(MainWindowBusy& window) : window_(window) { BeginBusy(window_); }
    ~BusyGuard() { EndBusy(window_); }
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;

private:
    MainWindowBusy& window_;
};

// Shows the message dialog modally (see platform::gui::runMessageDialog);
// true when the user chose OK or "&Yes".
bool MessageDialog(const std::string& Message, const std::string& Title, bool OKonly, bool YesNo);

// The user messages that several pages show.
inline constexpr int16_t UnableToUsePicture = 10;
inline constexpr int16_t UnableToOpenPattern = 30;

// The whole text of user message Code (UserErrorCode), lines separated by a
// lone carriage return. Codes 20, 120, 220, 320, 500, 510 and 600 add a
// "Reason: " line, and 700 a description, from Details[0]; a missing or
// Null first detail is the empty text.
std::string UserErrorMessage(int16_t Code, const std::vector<core::Variant>& Details);

// Shows UserErrorMessage in the message dialog titled "Error", OK only.
void ReportError(int16_t Code, const std::vector<core::Variant>& Details = {});

// UserErrorMessage with a "Reason: " line whatever the code: a caller that
// knows why adds the reason to a message that has none of its own (such as
// 100, "That is not a valid portfolio."). Shown as ReportError shows its
// message.
std::string UserErrorMessageWithReason(int16_t Code, const std::string& reason);
void ReportErrorWithReason(int16_t Code, const std::string& reason);

} // namespace modMain
