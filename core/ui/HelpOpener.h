#pragma once

#include <string>

class QWidget;

namespace modMain {

// Shows topics of help files; the Help menu's viewer implements it, and
// dialogs with a Help button take it in their constructor.
class HelpOpener {
public:
    // Shows the topic (a page name such as "Contents.htm") of the help file,
    // over the owner window when one is given.
    virtual void ShowHelpTopic(const std::string& helpFile, const std::string& topic, QWidget* owner) = 0;

protected:
    ~HelpOpener() = default;
};

} // namespace modMain
