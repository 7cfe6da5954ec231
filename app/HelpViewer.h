#pragma once

#include "core/ui/HelpOpener.h"

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <filesystem>
#include <string>

class QTextBrowser;

// The program's help is a folder of HTML pages, "help" in the program
// folder, in place of compiled help files: a help file's topic is the page
// of that name in the "help" folder beside the help file ("vj.chm" and
// "DozudorPickerUser.chm" both lie in the program folder).
namespace helppages {

inline constexpr const char* ProgramHelpFile = "vj.chm";
inline constexpr const char* ContentsTopic = "Contents.htm";

// The page of a topic of a help file.
std::filesystem::path TopicPage(const std::string& helpFile, const std::string& topic);
// The program's topic for a help context id: the page of the Grid Design
// (1020), Art Work (1001), Mosaic (1026), Portfolio (1036) or Presentation
// (1038) page; the contents for any other id.
std::string ContextTopic(int32_t contextId);

} // namespace helppages

// The help window: one page at a time in a browser that follows the pages'
// own links.
class frmHelp : public QWidget {
    Q_OBJECT

public:
    explicit frmHelp(QWidget* parent = nullptr);
    // Shows the page; a page that is not there says so in the window.
    void ShowPage(const std::filesystem::path& page);

private:
    // Named as here (tests find it by name).
    QTextBrowser* browser;
};

// Opens the help pages in one help window, made at the first request. A
// request from a dialog puts the window over that dialog, where it can be
// used while the dialog waits for an answer.
class HelpViewer : public modMain::HelpOpener {
public:
    HelpViewer() = default;
    ~HelpViewer();
    HelpViewer(const HelpViewer&) = delete;
    HelpViewer& operator=(const HelpViewer&) = delete;

    void ShowHelpTopic(const std::string& helpFile, const std::string& topic, QWidget* owner) override;
    // The program's help file, "vj.chm" in the program folder.
    void ShowHelpContext(int32_t contextId) override;

    // The window; nullptr before the first request.
    frmHelp* Window() const { return window_; }

private:
    QPointer<frmHelp> window_;
};
