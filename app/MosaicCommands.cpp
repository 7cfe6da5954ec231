/*
 * Runs the commands on the mosaic page, which each call looks up afresh, so no page pointer is
 * kept between commands and a missing page ends them early. New and Open first ask about unsaved
 * changes, handing over MosaicSave as the way to save, then ask for a size or a file, and only
 * then replace the mosaic. The parent and tile commands read the page's selection when they run.
 * The menu queries at the end read the same page and change nothing.
 */
#include "app/MosaicCommands.h"

#include "app/DocumentDialogs.h"
#include "app/UnsavedChanges.h"
#include "core/ui/DocumentPage.h"
#include "core/ui/MainWindowRoles.h"
#include "mosaic/MosaicPageMembers.h"
#include "mosaic/frmMosaicSize.h"

using modMain::MosaicTab;

MosaicCommands::MosaicCommands(Services services) : services_(std::move(services)) {
    if (!services_.askSize) {
        // The function captures the window's address and the owner, not this object, so it does
        // not depend on where the object lives. Both must outlive it.
        modMain::MainWindowPages* window = &services_.window;
        QWidget* owner = services_.owner;
        services_.askSize = [window, owner](MosaicPageMembers& mosaic) {
            // The leading colons reach the free function; without them the member of the same name
            // would be found instead.
            return ::AskMosaicSize(*window, mosaic, owner);
        };
    }
}

MosaicPageMembers* MosaicCommands::Mosaic() const {
    // The cast of a null pointer is null, so a tab without a page and a page of another type both
    // give nullptr.
    return dynamic_cast<MosaicPageMembers*>(services_.page(MosaicTab));
}

void MosaicCommands::NewMosaic() {
    MosaicPageMembers* mosaic = Mosaic();
    if (!mosaic)
        return;
    if (!MayReplaceDocument(dynamic_cast<modMain::UnsavedDocumentPage*>(mosaic), [this] { return MosaicSave(); }))
        return;
    // The size comes before the mosaic is emptied: a cancelled dialog returns here with the tiles
    // and the name still in place.
    if (!AskMosaicSize())
        return;
    services_.window.SelectTab(MosaicTab);
    mosaic->NewMosaic();
    mosaic->SetMosaicName("");
}

void MosaicCommands::OpenMosaic() {
    MosaicPageMembers* mosaic = Mosaic();
    if (!mosaic)
        return;
    if (!MayReplaceDocument(dynamic_cast<modMain::UnsavedDocumentPage*>(mosaic), [this] { return MosaicSave(); }))
        return;
    const std::string path = services_.dialogs.OpenMosaic();
    if (!path.empty())
        OpenMosaicFromFile(path);
}

void MosaicCommands::OpenMosaicFromFile(const std::string& Mosaic) {
    // The parameter hides the member function of the same name, hence the explicit this.
    MosaicPageMembers* mosaic = this->Mosaic();
    if (!mosaic)
        return;
    // A refused file keeps the mosaic and its name, so a later save cannot
    // overwrite the file that was refused; the page is shown once it holds
    // the file, so a refused or cancelled one leaves the page shown, and the
    // focus, as they were.
    if (!mosaic->OpenMosaic(Mosaic))
        return;
    mosaic->SetMosaicName(Mosaic);
    services_.window.SelectTab(MosaicTab);
}

bool MosaicCommands::MosaicSave() {
    MosaicPageMembers* mosaic = Mosaic();
    if (!mosaic)
        return false;
    // The dialog is given the mosaic's present name; an empty path back means there is nothing to
    // write, which counts as not saved.
    const std::string path = services_.dialogs.SaveMosaic(mosaic->MosaicName());
    if (path.empty())
        return false;
    return mosaic->SaveMosaic(path);
}

bool MosaicCommands::AskMosaicSize() {
    MosaicPageMembers* mosaic = Mosaic();
    return mosaic && services_.askSize(*mosaic);
}

void MosaicCommands::FitMosaic() {
    if (MosaicPageMembers* mosaic = Mosaic())
        mosaic->FitToChildren();
}

void MosaicCommands::RunParentCommand(ParentCommand command) {
    MosaicPageMembers* mosaic = Mosaic();
    if (!mosaic)
        return;
    // The ID is a copy, so it stays the same text while the command changes the parents or the
    // selection.
    const std::string ID = mosaic->CurrentID();
    const bool selected = mosaic->CurrentParent() != -1;
    switch (command) {
    case ParentCommand::NewChild: mosaic->AddTile(ID); break;
    case ParentCommand::ShowChildren:
        // This case asks for at least one tile rather than for a selection, the same test as
        // ParentHasChildren.
        if (mosaic->CurrentChildren() > 0)
            mosaic->ShowChildren(ID);
        break;
    case ParentCommand::ResetChildren:
        if (selected)
            mosaic->ResetChildren(ID);
        break;
    case ParentCommand::ChildrenToFront:
        if (selected)
            mosaic->ChildrenToFront(ID);
        break;
    case ParentCommand::ChildrenToBack:
        if (selected)
            mosaic->ChildrenToBack(ID);
        break;
    case ParentCommand::DeleteChildren:
        if (selected)
            mosaic->DeleteChildren(ID);
        break;
    case ParentCommand::Delete:
        if (selected)
            mosaic->DeleteParent(ID);
        break;
    }
}

void MosaicCommands::RunTileCommand(TileCommand command) {
    MosaicPageMembers* mosaic = Mosaic();
    if (!mosaic)
        return;
    // The two order commands pass the index of the current tile; turning, mirroring and deleting
    // leave it to the page to find its own.
    switch (command) {
    case TileCommand::ToFront: mosaic->TileToFront(mosaic->CurrentTile()); break;
    case TileCommand::ToBack: mosaic->TileToBack(mosaic->CurrentTile()); break;
    case TileCommand::RotateClockwise: mosaic->RotateCurrentTileClockWise(); break;
    case TileCommand::RotateAntiClockwise: mosaic->RotateCurrentTileAntiClockWise(); break;
    case TileCommand::Flip: mosaic->FlipCurrentTile(); break;
    case TileCommand::Flop: mosaic->FlopCurrentTile(); break;
    case TileCommand::Clone:
        if (mosaic->CurrentTile() != -1)
            mosaic->CloneTile();
        break;
    case TileCommand::Delete: mosaic->DeleteCurrentTile(); break;
    }
}

MosaicCommands::MenuEnabling MosaicCommands::MosaicMenuEnabling(int16_t shownTab) const {
    const MosaicPageMembers* mosaic = Mosaic();
    if (shownTab != MosaicTab || !mosaic)
        return {};
    // An index of -1 means no selection, so tile 0 enables "Children", while fitting needs a count
    // of at least 1.
    return {.children = mosaic->CurrentTile() != -1,
            .parents = mosaic->CurrentParent() != -1,
            .fit = mosaic->Children() > 0,
            .resize = true};
}

bool MosaicCommands::ParentHasChildren() const {
    const MosaicPageMembers* mosaic = Mosaic();
    return mosaic && mosaic->CurrentChildren() > 0;
}

bool MosaicCommands::HasParents() const {
    const MosaicPageMembers* mosaic = Mosaic();
    return mosaic && mosaic->Parents() != -1;
}
