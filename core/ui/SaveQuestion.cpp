#include "core/ui/SaveQuestion.h"

#include "platform/widgets/MessageDialog.h"

namespace modMain {

SaveAnswer AskToSaveChanges(const std::string& document) {
    switch (platform::gui::runQuestionDialog("Save the changes to this " + document + "?", "Unsaved changes")) {
    case platform::gui::QuestionAnswer::Yes: return SaveAnswer::Save;
    case platform::gui::QuestionAnswer::No: return SaveAnswer::DontSave;
    case platform::gui::QuestionAnswer::Cancel: break;
    }
    return SaveAnswer::Cancel;
}

bool MayCloseDocument(UnsavedDocumentPage& page, const std::function<void()>& save) {
    if (!page.Dirty())
        return true;
    switch (page.PromptToSave()) {
    case SaveAnswer::Save: save(); return !page.Dirty();
    case SaveAnswer::DontSave: return true;
    case SaveAnswer::Cancel: break;
    }
    return false;
}

} // namespace modMain
