#include "core/ui/SaveQuestion.h"

#include "platform/widgets/MessageDialog.h"

namespace modMain {

SaveAnswer AskToSave(const std::string& Message, const std::string& Title) {
    switch (platform::gui::runQuestionDialog(Message, Title)) {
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
