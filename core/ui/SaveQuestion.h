#pragma once

#include "core/ui/DocumentPage.h"

#include <functional>
#include <string>

namespace modMain {

// Asks whether to save unsaved changes, in the program's message dialog with
// three answers: "&Yes" is Save, "&No" DontSave, and "&Cancel" (also the
// Escape key and the close box) Cancel. The pages' PromptToSave asks it, each
// with its own wording.
SaveAnswer AskToSave(const std::string& Message, const std::string& Title);

// Whether a page's document may be closed, for its Terminate when the program
// is to end. Without unsaved changes it may, without a question. Otherwise
// the page's PromptToSave decides: Save runs save (the window's save command
// for the page, which returns when the save has ended) and the document may
// close only when it holds no unsaved changes afterwards, so a cancelled or
// failed save keeps the program running; DontSave lets it close unsaved;
// Cancel keeps it.
bool MayCloseDocument(UnsavedDocumentPage& page, const std::function<void()>& save);

} // namespace modMain
