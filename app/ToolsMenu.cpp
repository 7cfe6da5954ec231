/*
 * Runs the two Tools menu commands on the shown page's picture. UpdateEnabling sets both items
 * each time the menu opens; a chosen command then has shownPicture collect the picture, design
 * text and kind afresh, and passes them to the email form or to SetWallpaper. The pages are
 * reached through the services and asked by dynamic_cast for what only some of them offer.
 */
#include "app/ToolsMenu.h"

#include "app/ControlNames.h"
#include "app/MenuItem.h"
#include "app/OutputDialogJobs.h"
#include "app/OutputPicture.h"
#include "app/frmEmail.h"
#include "core/ui/DocumentPage.h"
#include "core/ui/MainWindowServices.h"
#include "core/ui/WindowServices.h"
#include "platform/gui/MailHandOver.h"

#include <QAction>
#include <QMenu>
#include <optional>

using modMain::ArtWorkTab;
using modMain::GridDesignTab;
using modMain::PageCount;
using modMain::PortfolioTab;

namespace {

// What a page sends beside its picture.
struct PagePicture {
    platform::gui::Picture picture;
    std::string pattern; // the design text; "" for none
    bool asArtWork = true;
};

// The shown page's picture and kind, and with withDesign its design text;
// nothing for a tab outside the pages, and when the user stopped the
// composing of a large picture (a mosaic's, made as a job).
std::optional<PagePicture> shownPicture(const ToolsMenu::Services& services, bool withDesign) {
    const int16_t tab = services.shownTab();
    modMain::DocumentPage* page = tab >= 0 && tab < PageCount ? services.page(tab) : nullptr;
    if (!page)
        return std::nullopt;
    PagePicture shown;
    // A page without picture work leaves the picture empty but still gives a result, unlike a
    // stopped job, which gives nothing. The callers treat the two differently.
    if (const std::optional<modMain::PictureWork> work = PagePictureWork(*page)) {
        std::optional<platform::gui::Picture> made = MadePagePicture(*page, *work, services.jobs, services.window);
        if (!made)
            return std::nullopt;
        shown.picture = std::move(*made);
    }
    // The Mosaic and Presentation pages send no design.
    if (withDesign && (tab == GridDesignTab || tab == ArtWorkTab || tab == PortfolioTab))
        if (const auto* design = dynamic_cast<modMain::DesignTextPage*>(page))
            shown.pattern = design->Pattern();
    if (tab == GridDesignTab)
        shown.asArtWork = false;
    else if (tab == PortfolioTab) {
        // A Portfolio page that does not offer the selection interface counts as not art work.
        const auto* items = dynamic_cast<modMain::PortfolioSelectionPage*>(page);
        shown.asArtWork = items && items->AsArtWork();
    }
    return shown;
}

} // namespace

// The menu is the QObject parent, so this object is deleted with it. mailFolder_ takes its parent
// from services_ because the parameter has been moved from by then.
ToolsMenu::ToolsMenu(QMenu& mnuTools, Services services)
    : QObject(&mnuTools), services_(std::move(services)), mailFolder_(services_.mailFolderParent) {
    // Without a mail service given, the XDG one is used, so Email can dereference the pointer
    // without a check.
    if (!services_.mail)
        services_.mail = std::make_shared<platform::gui::XdgEmailHandOver>();
    mnuToolsEmail = mnuTools.addAction(QStringLiteral("Email Wondra\u2026"));
    mnuToolsWallpaper = mnuTools.addAction(QStringLiteral("Wallpaper Wondra\u2026"));
    NameControls({{mnuToolsEmail, "mnuToolsEmail"}, {mnuToolsWallpaper, "mnuToolsWallpaper"}});
    ConnectCommand(*mnuToolsEmail, *this, [this] { Email(); });
    ConnectCommand(*mnuToolsWallpaper, *this, [this] { Wallpaper(); });
    connect(&mnuTools, &QMenu::aboutToShow, this, &ToolsMenu::UpdateEnabling);
}

ToolsMenu::~ToolsMenu() = default;

void ToolsMenu::UpdateEnabling() {
    bool available = true;
    if (services_.shownTab() == PortfolioTab) {
        const auto* items = dynamic_cast<modMain::PortfolioSelectionPage*>(services_.page(PortfolioTab));
        // An index of -1 means no item is selected. Pages other than Portfolio leave both commands
        // enabled, even with an empty picture.
        available = items && items->GetSelectedItem() != -1;
    }
    mnuToolsEmail->setEnabled(available);
    mnuToolsWallpaper->setEnabled(available);
}

void ToolsMenu::Email() {
    const std::optional<PagePicture> shown = shownPicture(services_, true);
    if (!shown || shown->picture.isEmpty())
        return;
    // Sent, stopped or closed, the line shows again what it showed.
    const StatusLineKept kept(services_.window);
    modMain::MainWindowServices& window = services_.window;
    // Declared after kept, the form is destroyed before it, so the status line is put back last.
    frmEmail form({window, window, services_.jobs, *services_.mail, mailFolder_, services_.server, services_.clock,
                   services_.showEmail},
                  {.DisplayPicture = shown->picture, .Pattern = shown->pattern, .AsArtWork = shown->asArtWork},
                  services_.owner);
    form.Ask();
}

void ToolsMenu::Wallpaper() {
    const std::optional<PagePicture> shown = shownPicture(services_, false);
    if (!shown)
        return;
    // An empty picture is passed on as null rather than ending the command silently as Email does,
    // which leaves the answer to SetWallpaper. The pointer refers to the local shown and is valid
    // only until this function returns.
    modMain::SetWallpaper(services_.window, shown->picture.isEmpty() ? nullptr : &shown->picture, shown->asArtWork);
}
