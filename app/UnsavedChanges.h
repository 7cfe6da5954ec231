#pragma once

#include <functional>

namespace modMain {
class UnsavedDocumentPage;
}

// The first step of every command that replaces a page's document (New,
// Open): whether it may go on. A page without unsaved changes (or no such
// page) lets it; otherwise the page asks the user. Save runs save, and the
// command goes on only when save says the file was written; Don't save goes
// on and drops the changes; Cancel stops.
bool MayReplaceDocument(modMain::UnsavedDocumentPage* page, const std::function<bool()>& save);
