#pragma once

#include <string>

namespace platform::gui {

// The program's one message dialog (frmDialog), shown modally: the system
// beep, then a fresh dialog with the title and message; OK only hides the
// Cancel button, yesNo captions the buttons "&Yes" and "&No". True when the
// OK (or "&Yes") button closed it; false for Cancel ("&No"), the Escape key
// and the close box. The dialog is discarded before it returns. Lines of
// the message are separated by a lone carriage return.
bool runMessageDialog(const std::string& message, const std::string& title, bool okOnly, bool yesNo);

// The same dialog asking a question with three answers, "&Yes", "&No" and
// "&Cancel" from left to right; the Escape key and the close box answer
// Cancel.
enum class QuestionAnswer { Yes, No, Cancel };
QuestionAnswer runQuestionDialog(const std::string& message, const std::string& title);

} // namespace platform::gui
