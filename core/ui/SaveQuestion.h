#pragma once

#include "core/ui/DocumentPage.h"

#include <functional>
#include <string>

namespace modMain {

// The one question before unsaved changes could be lost, the same on every
// page: "Save the changes to this <document>?" (a "design", a "mosaic", ...)
// under the title "Unsaved changes", in the program's message dialog with
// three answers: "&Yes" is Save, "&No" DontSave, and "&Cancel" (also the
// Escape key and the close box) Cancel. Every page's PromptToSave asks it,
// and every command that replaces a document asks before its own dialogs.
SaveAnswer AskToSaveChanges(const std::string& document);

// Whether a page's document may be closed, for its Terminate when the program
// is to end. Without unsaved changes it may, without a question. Otherwise
// the page's PromptToSave decides: Save runs save (the window's save command
// for the page, which returns when the save has ended) and the document may
// close only when it holds no unsaved changes afterwards, so a cancelled or
// failed save keeps the program running; DontSave lets it close unsaved;
// Cancel keeps it.
bool MayCloseDocument(UnsavedDocumentPage& page, const std::function<void()>& save);

} // namespace modMain
