#pragma once

#include "app/SendTo.h"
#include "core/services/ImageServer.h"
#include "core/ui/Jobs.h"
#include "platform/gui/Picture.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace modMain {
class DocumentPage;
class MainWindowServices;
} // namespace modMain

// The Edit menu's commands on the page that is shown, and moving work
// between the pages: Paste, Undo and Redo (always of the Grid Design page),
// Commit art work, the drawing colour, and the five Send to commands. What
// they take from each page comes from the page contract, its capabilities
// and the pages' own members; the picture import and the page switch are
// the window's.
//
// A Send to command hands the work to its target page out of sight and
// shows that page only once it has taken the work whole: a send that the
// user stops, or that the target refuses, leaves the page shown, the status
// line and every page as they were. A failure inside a Send to command (of
// a page or the image server) ends the busy state and is message 10, shown
// once; a page that reports its own failures (the Grid Design page a design
// it refuses) adds nothing more.
class EditCommands {
public:
    struct Services {
        modMain::MainWindowServices& window;
        // The window's jobs: a pasted picture is transferred and decoded as
        // one, and a mosaic sent on is composed as one.
        modMain::Jobs& jobs;
        // The page of a tab (PageTab); nullptr for none.
        std::function<modMain::DocumentPage*(int16_t tab)> page;
        // The tab shown (the tab strip's SelectedTab).
        std::function<int16_t()> shownTab;
        // The colour the shared colour dialog holds from its last use.
        std::function<int32_t()> dialogColor;
        // Reads a pasted picture's file.
        core::ImageServer server = core::ImageServer();
    };

    explicit EditCommands(Services services);

    // The Edit menu's items on the shown page, but Paste, which follows the
    // clipboard. Asked without making the page's picture or design text.
    struct MenuState {
        bool copy = true;
        bool undo = false;
        bool redo = false;
        bool commit = false;
    };
    MenuState EditMenuState() const;
    // The five Send to items on a page.
    SendToStates SendToState(int16_t page) const;

    // Puts the clipboard's picture on the design grid through the import
    // dialog and shows the Grid Design page when it was placed. A picture
    // file the clipboard offers is transferred from another program (where
    // the platform lets it be, off the window's thread) and read by the
    // image server as one job: a cancelled one places nothing, and one that
    // fails (the owner does not answer, or the server refuses the file: no
    // picture, or over its limits) is message 10 with the reason. Either way
    // the status line then shows again what it showed.
    void Paste();
    void Undo();
    void Redo();
    void Commit();
    // Lets the user choose the drawing colour, starting from the colour
    // dialog's own; a cancelled dialog keeps the drawing colour.
    void ColorPalette();
    void PickGridColor(int32_t Color);

    void SendToGrid();
    void SendToArtWork();
    void SendToMosaic();
    void SendToPortfolio();
    void SendToPresentation();
    // The command of a target (the send-to drop-down's items).
    void SendTo(SendTarget target);

private:
    modMain::DocumentPage* Shown(int16_t& tab) const;
    // Runs a Send to command, which gives the tab of the page that took its
    // work, or nothing: that page is then shown; else the status line shows
    // again what it showed before. A failure is message 10 with the window
    // enabled again.
    void sent(const std::function<std::optional<int16_t>()>& command);
    // The page's picture to send: a composed one (the mosaic's) made as a
    // job; nothing when the page has none or the job was cancelled.
    std::optional<platform::gui::Picture> SentPicture(modMain::DocumentPage& page);
    // Whether the page's picture goes as art work (the portfolio's item says
    // so itself).
    bool SentAsArtWork(int16_t tab, modMain::DocumentPage* page) const;

    Services services_;
};
