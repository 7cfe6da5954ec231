#include "app/HelpMenu.h"

#include "app/AddressHandOver.h"
#include "app/HelpViewer.h"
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
    const auto item = [this](QMenu& menu, const char* caption, auto command) {
        QAction* action = menu.addAction(QString::fromUtf8(caption));
        connect(action, &QAction::triggered, this, command);
        return action;
    };
    mnuHelpContents = item(mnuHelp, "Contents", [this] { Contents(); });
    mnuHelp.addSeparator();
    mnuHelpOnline = mnuHelp.addMenu(QStringLiteral("Tesselo! online"));
    mnuHelpOnlineWWW = item(*mnuHelpOnline, "Go to the Tesselo! site", [this] { Online(WebSiteAction); });
    mnuHelpCheckForUpdates = item(*mnuHelpOnline, "Check for updates...", [this] { Online(UpdatesAction); });
    mnuHelpNews = item(*mnuHelpOnline, "Tesselo! information...", [this] { Online(NewsAction); });
    mnuHelpNews->setVisible(false);
    mnuHelpNews->setEnabled(false);
    mnuHelpOnline->addSeparator();
    mnuHelpFAQ = item(*mnuHelpOnline, "Check the online FAQ database...", [this] { Online(FaqAction); });
    mnuHelpSupport = item(*mnuHelpOnline, "Post a support message...", [this] { Online(SupportAction); });
    mnuHelpSysInfo = item(mnuHelp, "System information", [this] { SystemInformation(); });
    mnuHelp.addSeparator();
    mnuHelpAbout = item(mnuHelp, "About Tesselo!", [this] { About(); });
}

void HelpMenu::Contents() {
    services_.help.ShowHelpTopic((platform::programFolder() / helppages::ProgramHelpFile).string(),
                                 helppages::ContentsTopic, nullptr);
}

void HelpMenu::Online(int32_t action) {
    bool confirmed = false;
    {
        frmOnline dialog(services_.urls);
        dialog.Action = action;
        dialog.ColorScheme = services_.colorScheme ? services_.colorScheme() : 0;
        dialog.exec();
        confirmed = dialog.OK;
    }
    if (!confirmed)
        return;
    if (action == WebSiteAction)
        OpenAddressInBrowser(services_.urls, WebSiteAddress());
    else if (action == FaqAction)
        OpenAddressInBrowser(services_.urls, FaqAddress());
}

void HelpMenu::SystemInformation() {
    frmSysInfo dialog;
    dialog.exec();
}

void HelpMenu::About() {
    if (about_) {
        about_->raise();
        about_->activateWindow();
        return;
    }
    about_ = new frmSplash(services_.splash, &window_);
    about_->ShowCloseButton = true;
    about_->Show();
}
