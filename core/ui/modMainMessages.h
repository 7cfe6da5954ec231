#pragma once

#include "core/model/Variant.h"

#include <cstdint>
#include <string>
#include <vector>

// The busy state of the main window, the message dialog and the numbered
// user messages.
namespace modMain {

// Disables the main window with the hourglass pointer, and restores it.
// There is no count: the first EndBusy ends any number of BeginBusy calls.
// Both raise ObjectVariableNotSet (91) when no main window is registered.
void BeginBusy();
void EndBusy();

// Shows the message dialog modally (see platform::gui::runMessageDialog);
// true when the user chose OK or "&Yes".
bool MessageDialog(const std::string& Message, const std::string& Title, bool OKonly, bool YesNo);

// The whole text of user message Code (UserErrorCode), lines separated by a
// lone carriage return. Codes 120, 220, 320, 500, 510 and 600 add a
// "Reason: " line, and 700 a description, from Details[0]; a missing or
// Null first detail is the empty text.
std::string UserErrorMessage(int16_t Code, const std::vector<core::Variant>& Details);

// Shows UserErrorMessage in the message dialog titled "Error", OK only.
void ReportError(int16_t Code, const std::vector<core::Variant>& Details = {});

} // namespace modMain
