#pragma once

#include "app/frmSplash.h"

#include <QObject>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <string>

class QAction;
class QMenu;
class QWidget;

namespace modMain {
class HelpOpener;
class Jobs;
} // namespace modMain
namespace platform::gui {
class UrlOpener;
}

// What the Help menu works with; the openers must outlive the menu.
struct HelpMenuServices {
    modMain::HelpOpener& help;
    platform::gui::UrlOpener& urls;
    // Where the desktop's browser is waited for.
    modMain::Jobs& jobs;
    std::function<int32_t()> colorScheme; // the scheme in force, for the online dialog
    SplashFade splash;                    // the About box's fade
};

// The main window's Help menu: the help's contents, the online dialog's
// actions (the web site and the FAQ page open in the default browser once
// the dialog confirms them), System information and the About box.
class HelpMenu : public QObject {
    Q_OBJECT

public:
    // Fills mnuHelp; the About box shows over window.
    HelpMenu(QMenu& mnuHelp, QWidget& window, HelpMenuServices services);

    // The online dialog's actions of the commands.
    static constexpr int32_t WebSiteAction = 4;
    static constexpr int32_t UpdatesAction = 0;
    static constexpr int32_t NewsAction = 1;
    static constexpr int32_t FaqAction = 5;
    static constexpr int32_t SupportAction = 3;

    // The program's help at its contents, from the program folder.
    void Contents();
    // Runs the online dialog of the action; on the web-site and FAQ actions,
    // when it confirmed, opens their address in the default browser (or,
    // without one, shows it to the user).
    void Online(int32_t action);
    void SystemInformation();
    // The splash window with its Close button, modeless; the one already
    // open comes to the front.
    void About();

    // The About box while it is open.
    frmSplash* AboutBox() const { return about_; }

private:
    QWidget& window_;
    HelpMenuServices services_;
    QPointer<frmSplash> about_;

    // The menu's items, each named as here (tests find them by name).
    QAction* mnuHelpContents;
    QMenu* mnuHelpOnline;
    QAction* mnuHelpOnlineWWW;
    QAction* mnuHelpCheckForUpdates;
    QAction* mnuHelpNews;
    QAction* mnuHelpFAQ;
    QAction* mnuHelpSupport;
    QAction* mnuHelpSysInfo;
    QAction* mnuHelpAbout;
};

// The addresses the web-site and FAQ commands open: the configured site's
// root, and its FAQ page.
std::string WebSiteAddress();
std::string FaqAddress();
