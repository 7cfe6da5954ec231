/*
 * Fills the Help menu and carries out its commands. The online items all go through Online, each
 * with its own action number, and only the web-site and FAQ actions lead on to the browser
 * afterwards. The object is a child of the menu it fills and is deleted with it, so it has to be
 * created with new, and its handlers can use this for as long as the menu exists.
 */
#include "app/HelpMenu.h"

#include "app/AddressHandOver.h"
#include "app/ControlNames.h"
#include "app/HelpViewer.h"
#include "app/MenuItem.h"
#include "app/frmOnline.h"
#include "app/frmSysInfo.h"
#include "core/services/ProgramSite.h"
#include "core/ui/HelpOpener.h"
#include "platform/ProgramFolder.h"

#include <QAction>
#include <QMenu>

std::string WebSiteAddress() { return modMain::ConfiguredSite().Root(); }

std::string FaqAddress() { return modMain::ConfiguredSite().Root() + "/Zb/Zbportal.dll/Support/Page=FAQs"; }

HelpMenu::HelpMenu(QMenu& mnuHelp, QWidget& window, HelpMenuServices services)
    : QObject(&mnuHelp), window_(window), services_(std::move(services)) {
    mnuHelpContents = AddCommandItem(mnuHelp, "Contents", [this] { Contents(); });
    mnuHelp.addSeparator();
    mnuHelpOnline = mnuHelp.addMenu(QStringLiteral("Tesselo! online"));
    mnuHelpOnlineWWW = AddCommandItem(*mnuHelpOnline, "Go to the Tesselo! site", [this] { Online(WebSiteAction); });
    mnuHelpCheckForUpdates = AddCommandItem(*mnuHelpOnline, "Check for updates...", [this] { Online(UpdatesAction); });
    mnuHelpNews = AddCommandItem(*mnuHelpOnline, "Tesselo! information...", [this] { Online(NewsAction); });
    // Hidden and disabled, the item still exists under its name, with its command connected.
    mnuHelpNews->setVisible(false);
    mnuHelpNews->setEnabled(false);
    mnuHelpOnline->addSeparator();
    mnuHelpFAQ = AddCommandItem(*mnuHelpOnline, "Check the online FAQ database...", [this] { Online(FaqAction); });
    mnuHelpSupport = AddCommandItem(*mnuHelpOnline, "Post a support message...", [this] { Online(SupportAction); });
    mnuHelpSysInfo = AddCommandItem(mnuHelp, "System information", [this] { SystemInformation(); });
    mnuHelp.addSeparator();
    mnuHelpAbout = AddCommandItem(mnuHelp, "About Tesselo!", [this] { About(); });
    NameControls({{mnuHelpContents, "mnuHelpContents"},
                  {mnuHelpOnline, "mnuHelpOnline"},
                  {mnuHelpOnlineWWW, "mnuHelpOnlineWWW"},
                  {mnuHelpCheckForUpdates, "mnuHelpCheckForUpdates"},
                  {mnuHelpNews, "mnuHelpNews"},
                  {mnuHelpFAQ, "mnuHelpFAQ"},
                  {mnuHelpSupport, "mnuHelpSupport"},
                  {mnuHelpSysInfo, "mnuHelpSysInfo"},
                  {mnuHelpAbout, "mnuHelpAbout"}});
}

// The null owner asks for a help window that is tied to no dialog.
void HelpMenu::Contents() {
    services_.help.ShowHelpTopic((platform::programFolder() / helppages::ProgramHelpFile).string(),
                                 helppages::ContentsTopic, nullptr);
}

void HelpMenu::Online(int32_t action) {
    // The inner block destroys the dialog before a browser is opened, so only the answer is
    // carried out of it. Without a colorScheme function the dialog gets scheme 0.
    bool confirmed = false;
    {
        frmOnline dialog(services_.jobs, services_.urls,
                         {.Action = action, .ColorScheme = services_.colorScheme ? services_.colorScheme() : 0});
        confirmed = dialog.Ask();
    }
    if (!confirmed)
        return;
    // For updates, news and support nothing follows the dialog, whatever it answered.
    if (action == WebSiteAction)
        OpenAddressInBrowser(services_.jobs, services_.urls, WebSiteAddress());
    else if (action == FaqAction)
        OpenAddressInBrowser(services_.jobs, services_.urls, FaqAddress());
}

void HelpMenu::SystemInformation() {
    frmSysInfo dialog(services_.jobs);
    dialog.exec();
}

// about_ is a QPointer, which turns null by itself when the window is destroyed. The test
// therefore tells a box that still exists from one that is gone, and a second box is not made
// beside the first.
void HelpMenu::About() {
    if (about_) {
        about_->raise();
        about_->activateWindow();
        return;
    }
    about_ = new frmSplash(SplashUse::AboutBox, services_.splash, &window_);
    about_->Show();
}
