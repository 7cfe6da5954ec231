#pragma once

#include <cstdint>
#include <string>

class QWidget;

namespace modMain {

// Shows the program's help: the Help menu's viewer implements it; the main
// window asks it for the shown page's topic on F1, and dialogs with a Help
// button take it in their constructor.
class HelpOpener {
public:
    // Shows the topic (a page name such as "Contents.htm") of the help file,
    // over the owner window when one is given.
    virtual void ShowHelpTopic(const std::string& helpFile, const std::string& topic, QWidget* owner) = 0;
    // Shows the program's own help at a context id (the one of the page
    // shown when the user pressed F1).
    virtual void ShowHelpContext(int32_t contextId) = 0;

protected:
    ~HelpOpener() = default;
};

// The opener while the program has no help viewer: nothing opens.
class NoHelp : public HelpOpener {
public:
    void ShowHelpTopic(const std::string&, const std::string&, QWidget*) override {}
    void ShowHelpContext(int32_t) override {}
};

} // namespace modMain
