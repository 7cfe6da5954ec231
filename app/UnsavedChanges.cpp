/*
 * Asks only about a page that exists and is dirty, and treats a failed save as a refusal to go on.
 */
#include "app/UnsavedChanges.h"

#include "core/ui/DocumentPage.h"

bool MayReplaceDocument(modMain::UnsavedDocumentPage* page, const std::function<bool()>& save) {
    if (!page || !page->Dirty())
        return true;
    switch (page->PromptToSave()) {
    case modMain::SaveAnswer::Save: return save();
    case modMain::SaveAnswer::DontSave: return true;
    case modMain::SaveAnswer::Cancel: break;
    }
    return false;
}
