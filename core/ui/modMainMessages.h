#pragma once

#include "core/model/Variant.h"
#include "core/services/UserMessageNumbers.h"
#include "core/services/WindowRoles.h"
#include "core/ui/MainWindowRoles.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The message dialog and the numbered user messages.
namespace modMain {

// Shows the message dialog modally (see platform::gui::runMessageDialog);
// true when the user chose OK or "&Yes".
bool MessageDialog(const std::string& Message, const std::string& Title, bool OKonly, bool YesNo);

// The whole text of user message Code (UserErrorCode), lines separated by a
// lone carriage return. Codes 20, 120, 130, 220, 230, 320, 500, 510 and 600
// add a "Reason: " line, and 700 a description, from Details[0]; a missing or
// Null first detail is the empty text. The other codes of the table add the
// "Reason: " line when Details[0] is a text that is not empty, so a caller
// that knows why something was refused has it shown; codes outside the
// table show none.
std::string UserErrorMessage(int16_t Code, const std::vector<core::Variant>& Details);

// Shows UserErrorMessage in the message dialog titled "Error", OK only.
void ReportError(int16_t Code, const std::vector<core::Variant>& Details = {});

// UserErrorMessage with a "Reason: " line whatever the code: a caller that
// knows why adds the reason to a message that has none of its own (such as
// 100, "That is not a valid portfolio."). Shown as ReportError shows its
// message.
std::string UserErrorMessageWithReason(int16_t Code, const std::string& reason);
void ReportErrorWithReason(int16_t Code, const std::string& reason);

// Runs the work; why it failed, when it threw (a run-time error's
// description, another exception's text), for the user to be told.
std::optional<std::string> ReasonWorkFailed(const std::function<void()>& work);

} // namespace modMain
