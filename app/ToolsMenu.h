#pragma once

#include "app/EmailCommand.h"
#include "core/services/ImageServer.h"

#include <QObject>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

class QAction;
class QMenu;
class QWidget;
class frmEmail;

namespace modMain {
class DocumentPage;
class Jobs;
class MainWindowServices;
} // namespace modMain
namespace platform::gui {
class MailHandOver;
}

// The main window's Tools menu, "Email Wondra…" and "Wallpaper Wondra…",
// and the two commands, which the pages' Email and Wallpaper events run too.
// Both take the shown page's picture: the Grid Design page's design (scaled
// plainly, so its cells stay sharp) with its design text, the Art Work
// page's art work with its design, the Mosaic and Presentation pages'
// pictures without one, the Portfolio page's selected item with its design
// text, if any.
class ToolsMenu : public QObject {
    Q_OBJECT

public:
    struct Services {
        // Busy state, status line and the wallpaper dialog.
        modMain::MainWindowServices& window;
        // The window's jobs, which the e-mail dialog runs its own through.
        modMain::Jobs& jobs;
        // The page of a tab (PageTab); nullptr for none.
        std::function<modMain::DocumentPage*(int16_t tab)> page;
        // The tab shown (the tab strip's SelectedTab).
        std::function<int16_t()> shownTab;
        // The owner of the e-mail dialog.
        QWidget* owner = nullptr;
        core::ImageServer server = core::ImageServer();
        // xdg-email when none is given.
        std::shared_ptr<platform::gui::MailHandOver> mail = {};
        // Shows the loaded e-mail dialog (exec when empty).
        std::function<void(frmEmail&)> showEmail = {};
        // modGlobal::GetSystemTimeMs when none is given.
        std::function<core::Currency()> clock = {};
        // Where the attachments' private folder is made; the user's
        // temporary folder when empty.
        std::filesystem::path mailFolderParent = {};
    };

    // Fills mnuTools.
    ToolsMenu(QMenu& mnuTools, Services services);
    ~ToolsMenu() override;

    // As the menu opens: both items are available but on the Portfolio page
    // without a selected item.
    void UpdateEnabling();
    // The e-mail dialog for the shown page's picture; nothing without one.
    // The status line is cleared afterwards.
    void Email();
    // The wallpaper dialog for the shown page's picture; nothing without
    // one.
    void Wallpaper();

private:
    Services services_;
    // The menu's items, each named as here (tests find them by name).
    QAction* mnuToolsEmail;
    QAction* mnuToolsWallpaper;
    // The attachments of every message sent in this run, until the menu (the
    // main window) goes.
    EmailFolder mailFolder_;
};
