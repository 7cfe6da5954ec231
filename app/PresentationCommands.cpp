/*
 * Runs the Open, Save and Watermark commands by looking up the Presentation page afresh on each
 * call and handing it the file or the work. Opening from the menu first passes the unsaved-changes
 * question and the dialog, then joins the path that takes a file name directly. Nothing about the
 * page is kept between calls, so a page that comes or goes is noticed by the next command.
 */
#include "app/PresentationCommands.h"

#include "app/DocumentDialogs.h"
#include "app/UnsavedChanges.h"
#include "artwork/presentation/PresentationPageMembers.h"
#include "core/ui/DocumentPage.h"
#include "core/ui/MainWindowRoles.h"

using modMain::PresentationTab;

PresentationCommands::PresentationCommands(Services services) : services_(std::move(services)) {}

modMain::DocumentPage* PresentationCommands::Page() const { return services_.page(PresentationTab); }

PresentationPageMembers* PresentationCommands::Members() const {
    // A dynamic_cast of nullptr gives nullptr, so one test by the callers covers both no page and
    // a page without these members.
    return dynamic_cast<PresentationPageMembers*>(Page());
}

void PresentationCommands::OpenPresentation() {
    if (!Members())
        return;
    // PresentationSave gives false for a cancelled dialog as well as for a failed write, so both
    // count as not saved.
    if (!MayReplaceDocument(dynamic_cast<modMain::UnsavedDocumentPage*>(Page()), [this] { return PresentationSave(); }))
        return;
    const std::string path = services_.dialogs.OpenPresentation();
    if (!path.empty())
        OPenPresentationFromFile(path);
}

void PresentationCommands::OPenPresentationFromFile(const std::string& Presentation) {
    PresentationPageMembers* presentation = Members();
    if (!presentation)
        return;
    // A refused file keeps the presentation and its name, and the page is
    // shown only once it holds the file: a refused one leaves the page
    // shown, and the focus, as they were.
    if (!presentation->OpenPresentation(Presentation))
        return;
    // PresentationSave proposes this name in its dialog.
    presentation->setPresentationName(Presentation);
    services_.window.SelectTab(PresentationTab);
}

bool PresentationCommands::PresentationSave() {
    PresentationPageMembers* presentation = Members();
    if (!presentation)
        return false;
    const std::string path = services_.dialogs.SavePresentation(presentation->PresentationName());
    if (path.empty())
        return false;
    return presentation->SavePresentation(path);
}

void PresentationCommands::Watermark() {
    if (PresentationPageMembers* presentation = Members(); presentation && HasPicture())
        presentation->Watermark();
}

bool PresentationCommands::WatermarkEnabled(int16_t shownTab) const {
    return shownTab == PresentationTab && HasPicture();
}

bool PresentationCommands::HasPicture() const {
    const modMain::DocumentPage* page = Page();
    return page && page->HasWork();
}
