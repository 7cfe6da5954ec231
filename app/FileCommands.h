#pragma once

#include "core/services/ImageServer.h"
#include "core/ui/Jobs.h"
#include "platform/Files.h"

#include <cstdint>
#include <functional>
#include <string>

class DocumentDialogs;
class QWidget;
class frmPrint;

namespace modMain {
class DocumentPage;
class MainWindowServices;
} // namespace modMain

// The main window's file commands on the page that is shown, and Copy: what
// they take from each page (design text, picture, proposed name) comes from
// the page contract, its capabilities and the design and art-work pages'
// own members, so a page without one offers nothing for that command.
class FileCommands {
public:
    struct Services {
        modMain::MainWindowServices& window;
        // The window's jobs (a picture's import is read as one, and what
        // copy, export and print make of the page's picture is one).
        modMain::Jobs& jobs;
        // The page of a tab (PageTab); nullptr for none.
        std::function<modMain::DocumentPage*(int16_t tab)> page;
        // The tab shown (the tab strip's SelectedTab).
        std::function<int16_t()> shownTab;
        DocumentDialogs& dialogs;
        core::ImageServer server = core::ImageServer();
        // The owner of the dialogs the commands show.
        QWidget* owner = nullptr;
        // Closes the main window (its closing asks the pages first).
        std::function<void()> exit = {};
        // Asks the filled print dialog (Ask in the program).
        std::function<void(frmPrint&)> showPrint = {};
        // Asked before a design file is replaced (the platform's rights check
        // in the program).
        platform::WriteAccessCheck mayWrite = platform::writeAccessError;
    };

    explicit FileCommands(Services services);

    // The File menu's items that depend on the shown page, as the menu opens:
    // no design to save on the Mosaic and Presentation pages, and nothing to
    // export, save or print on the Portfolio page without a selected item.
    struct MenuEnabling {
        bool exportPicture = true;
        bool saveDesign = true;
        bool print = true;
    };
    MenuEnabling FileMenuEnabling() const;

    // Asks for a new blank design and shows the Grid Design page once it
    // was made; a cancel leaves every page as it was.
    void NewGrid();
    // Asks for a design file and opens it (OpenDesignFromFile). Into the
    // Grid Design page, its unsaved changes are offered for saving first,
    // before the file dialog (MayReplaceDocument).
    void OpenDesign();
    // Loads the design file into the Art Work page when it is shown (and
    // makes its art work), else into the Grid Design page, which is then
    // shown. A file that is missing, empty, unreadable or too large, or a
    // design the page cannot take, is message 30, the pages and the page
    // shown unchanged.
    void OpenDesignFromFile(const std::string& Design);
    // Writes the shown page's design text to a file asked for (proposing a
    // portfolio item's caption), replacing the old file only once the new
    // one is whole. True when written; a failed write is message 20, the old
    // file left as it was. No design text, or a cancel, writes nothing.
    bool SaveDesign();
    // The same for the Grid Design page's design, whichever page is shown;
    // once written, the page has no unsaved changes.
    bool SaveGridDesign();
    // Writes the shown page's picture (on the Grid Design page its enlarged
    // design) to a picture file of the type its extension names, marked when
    // both sides are above 200 pixels. A failure is message 40 with its
    // reason. Making, marking and writing the picture is a job: a cancelled
    // one writes nothing.
    void ExportPicture();
    // Shows the print dialog for the shown page's picture; nothing when there
    // is none. A composed picture (the mosaic's) is made as a job first: a
    // cancelled one shows no dialog.
    void Print();
    // Asks for a picture file and places it, fitted within 800 x 800 pixels,
    // on the design grid through the window's import dialog; shows the Grid
    // Design page when it was placed. A file that cannot be read is message
    // 10 with the reason. Busy meanwhile; the status line shows again what it
    // showed before, however the import ended.
    void ImportPictureFile();
    // The printer set-up dialog; the choice stays with the program's printer.
    void PrintSetup();
    void Exit();
    // Puts the shown page's picture, marked, on the clipboard (also as PNG).
    // No picture leaves the clipboard alone; a failed mark is message 10 and
    // leaves it alone too. Making, marking and encoding the picture is a
    // job: a cancelled one leaves the clipboard alone as well.
    void CopyToClipboard();

private:
    modMain::DocumentPage* Shown(int16_t& tab) const;
    // OpenDesignFromFile; asked: the Grid Design page's unsaved changes were
    // offered for saving already.
    void openDesignFile(const std::string& Design, bool asked);
    // The page's design text to a file asked for; true when written.
    bool WriteDesignOf(int16_t tab, modMain::DocumentPage* page);

    Services services_;
};
