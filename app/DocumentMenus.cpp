/*
 * Builds the Mosaic, Portfolio and Presentation menus and ties their items to the command objects.
 * Choosing an item calls straight into the commands; opening a menu first asks them what is
 * possible now and enables its items to match. The menu classes hold pointers to the Qt actions,
 * so the connections capture copies of them and do not depend on the original object staying
 * alive. The command objects are captured by pointer and must outlive the menus.
 */
#include "app/DocumentMenus.h"

#include "app/ControlNames.h"
#include "app/MenuItem.h"
#include "app/MosaicCommands.h"
#include "app/PortfolioCommands.h"
#include "app/PresentationCommands.h"

#include <QAction>
#include <QMenu>

namespace {

using Parent = MosaicCommands::ParentCommand;
using Tile = MosaicCommands::TileCommand;
} // namespace

MosaicMenu::MosaicMenu(QMenu& mnuMosaic, MosaicCommands& commands, std::function<int16_t()> shownTab) {
    MosaicCommands* run = &commands;
    // These two build the handler for one command. The returned lambda holds its own copies of run
    // and command, so it stays valid after the constructor has returned.
    const auto parent = [run](Parent command) { return [run, command] { run->RunParentCommand(command); }; };
    const auto tile = [run](Tile command) { return [run, command] { run->RunTileCommand(command); }; };

    // The submenu is stored in its member and used through a reference at the same time; the
    // aboutToShow connection at the end needs it again.
    QMenu& parents = *(mnuMosaicParentS = mnuMosaic.addMenu(QStringLiteral("Parents")));
    mnuMosaicParentNew = AddCommandItem(parents, "New child", parent(Parent::NewChild));
    parents.addSeparator();
    mnuMosaicParentShow = AddCommandItem(parents, "Show children", parent(Parent::ShowChildren));
    mnuMosaicParentReset = AddCommandItem(parents, "Reset children", parent(Parent::ResetChildren));
    mnuMosaicParentFront = AddCommandItem(parents, "Bring children to front", parent(Parent::ChildrenToFront));
    mnuMosaicParentBack = AddCommandItem(parents, "Put children to back", parent(Parent::ChildrenToBack));
    parents.addSeparator();
    mnuMosaicParentDeleteChildren = AddCommandItem(parents, "DeleteChildren", parent(Parent::DeleteChildren));
    mnuMosaicParentDelete = AddCommandItem(parents, "Delete", parent(Parent::Delete));

    QMenu& tiles = *(mnuMosaicTile = mnuMosaic.addMenu(QStringLiteral("Children")));
    mnuMosaicTileFront = AddCommandItem(tiles, "Bring to front", tile(Tile::ToFront));
    mnuMosaicTileBack = AddCommandItem(tiles, "Put to back", tile(Tile::ToBack));
    tiles.addSeparator();
    mnuMosaicTileRotateClockwise = AddCommandItem(tiles, "Rotate clockwise", tile(Tile::RotateClockwise));
    mnuMosaicTileRotateAntiClockwise = AddCommandItem(tiles, "Rotate anti-clockwise", tile(Tile::RotateAntiClockwise));
    mnuMosiacTileFlip = AddCommandItem(tiles, "Flip vertical", tile(Tile::Flip));
    mnuMosiacTileFlop = AddCommandItem(tiles, "Flip horizontal", tile(Tile::Flop));
    tiles.addSeparator();
    mnuMosiacTileClone = AddCommandItem(tiles, "Clone", tile(Tile::Clone));
    tiles.addSeparator();
    mnuMosaicTileDelete = AddCommandItem(tiles, "Delete", tile(Tile::Delete));

    mnuMosaic.addSeparator();
    mnuMosaicResize = AddCommandItem(mnuMosaic, "Resize...", [run] { run->AskMosaicSize(); });
    mnuMosaic.addSeparator();
    mnuMosaicFit = AddCommandItem(mnuMosaic, "Fit mosaic to children", [run] { run->FitMosaic(); });

    // Looking up an object by name needs an exact match, so each name repeats its member letter
    // for letter: mnuMosiacTileFlip, but mnuMosaicTileDelete.
    NameControls({
        {mnuMosaicParentS, "mnuMosaicParentS"},
        {mnuMosaicParentNew, "mnuMosaicParentNew"},
        {mnuMosaicParentShow, "mnuMosaicParentShow"},
        {mnuMosaicParentReset, "mnuMosaicParentReset"},
        {mnuMosaicParentFront, "mnuMosaicParentFront"},
        {mnuMosaicParentBack, "mnuMosaicParentBack"},
        {mnuMosaicParentDeleteChildren, "mnuMosaicParentDeleteChildren"},
        {mnuMosaicParentDelete, "mnuMosaicParentDelete"},
        {mnuMosaicTile, "mnuMosaicTile"},
        {mnuMosaicTileFront, "mnuMosaicTileFront"},
        {mnuMosaicTileBack, "mnuMosaicTileBack"},
        {mnuMosaicTileRotateClockwise, "mnuMosaicTileRotateClockwise"},
        {mnuMosaicTileRotateAntiClockwise, "mnuMosaicTileRotateAntiClockwise"},
        {mnuMosiacTileFlip, "mnuMosiacTileFlip"},
        {mnuMosiacTileFlop, "mnuMosiacTileFlop"},
        {mnuMosiacTileClone, "mnuMosiacTileClone"},
        {mnuMosaicTileDelete, "mnuMosaicTileDelete"},
        {mnuMosaicResize, "mnuMosaicResize"},
        {mnuMosaicFit, "mnuMosaicFit"},
    });

    // Connected last because the lambda copies *this: a copy taken earlier would lack the actions
    // not yet created. shownTab is called at each opening, so the enabling follows the tab shown
    // at that moment and not the one at construction.
    QObject::connect(&mnuMosaic, &QMenu::aboutToShow, &mnuMosaic,
                     [run, menu = *this, shownTab = std::move(shownTab)] { menu.Update(*run, shownTab()); });
    // The submenu also refreshes itself, so its items are right even if it is shown without the
    // Mosaic menu opening first.
    QObject::connect(&parents, &QMenu::aboutToShow, &parents, [run, menu = *this] { menu.UpdateParents(*run); });
}

// Sets the submenus and the two plain items from one answer of the commands, then the items inside
// Parents, which depend on the children and not on the tab.
void MosaicMenu::Update(const MosaicCommands& commands, int16_t shownTab) const {
    const MosaicCommands::MenuEnabling enabling = commands.MosaicMenuEnabling(shownTab);
    mnuMosaicTile->setEnabled(enabling.children);
    mnuMosaicParentS->setEnabled(enabling.parents);
    mnuMosaicFit->setEnabled(enabling.fit);
    mnuMosaicResize->setEnabled(enabling.resize);
    UpdateParents(commands);
}

// Touches just the four items that act on existing children. New child, Reset children and Delete
// keep whatever state they have.
void MosaicMenu::UpdateParents(const MosaicCommands& commands) const {
    const bool children = commands.ParentHasChildren();
    for (QAction* action :
         {mnuMosaicParentShow, mnuMosaicParentFront, mnuMosaicParentBack, mnuMosaicParentDeleteChildren})
        action->setEnabled(children);
}

// The delete action is made by the caller and wired here with the others. Inside the body its name
// means the reference parameter, which hides the pointer member of the same name.
PortfolioMenu::PortfolioMenu(QMenu& mnuPortfolio, QAction& mnuPortfolioDelete, PortfolioCommands& commands)
    : mnuPortfolioDelete(&mnuPortfolioDelete) {
    PortfolioCommands* run = &commands;
    ConnectCommand(mnuPortfolioDelete, mnuPortfolio, [run] { run->DeleteItem(); });
    mnuPortfolio.addSeparator();
    mnuPortfolioMerge = AddCommandItem(mnuPortfolio, "Merge portfolios...", [run] { run->MergePortfolios(); });
    mnuPortfolio.addSeparator();
    mnuPortfolioPrint = AddCommandItem(mnuPortfolio, "Print Portfolio...", [run] { run->PrintPortfolio(); });
    mnuPortfolio.addSeparator();
    mnuPortfolioThumb = mnuPortfolio.addMenu(QStringLiteral("Thumbnail size"));
    // Captions by position in mnuPortfolioThumbSize. The loop runs to that array's length, so the
    // array must not grow beyond these four without a caption added here.
    const char* const sizes[] = {"Small", "Medium", "Large", "Very large"};
    for (size_t i = 0; i < mnuPortfolioThumbSize.size(); ++i) {
        QAction* size = mnuPortfolioThumb->addAction(QString::fromUtf8(sizes[i]));
        size->setCheckable(true);
        mnuPortfolioThumbSize[i] = size;
    }
    // Medium, index 1, starts out checked. This sets the mark alone: the handlers are not
    // connected yet, so the commands are not told of a size here.
    mnuPortfolioThumbSize[1]->setChecked(true);
    NameControls({
        {mnuPortfolioMerge, "mnuPortfolioMerge"},
        {mnuPortfolioPrint, "mnuPortfolioPrint"},
        {mnuPortfolioThumb, "mnuPortfolioThumb"},
    });
    NameControlArray(mnuPortfolioThumbSize, "mnuPortfolioThumbSize");
    // A separate loop, because each handler copies *this. Joined to the loop above, the handler of
    // Small would hold a copy made before Medium, Large and Very large were stored, and
    // ChooseThumbSize goes through the whole array.
    for (size_t i = 0; i < mnuPortfolioThumbSize.size(); ++i)
        ConnectCommand(*mnuPortfolioThumbSize[i], mnuPortfolio,
                       [menu = *this, run, i] { menu.ChooseThumbSize(*run, static_cast<int16_t>(i)); });

    QObject::connect(&mnuPortfolio, &QMenu::aboutToShow, &mnuPortfolio, [run, menu = *this] { menu.Update(*run); });
}

void PortfolioMenu::Update(const PortfolioCommands& commands) const {
    const PortfolioCommands::MenuEnabling enabling = commands.PortfolioMenuEnabling();
    mnuPortfolioDelete->setEnabled(enabling.deleteItem);
    mnuPortfolioMerge->setEnabled(enabling.merge);
    mnuPortfolioPrint->setEnabled(enabling.print);
}

// Makes the checkable items behave as a group with one choice. Qt toggles a checkable action when
// it is clicked, so clicking the size already checked would clear its mark; setting them all from
// the index restores it. With Medium checked, index 2 unchecks it and checks Large. An index
// outside the array changes nothing and runs no command.
void PortfolioMenu::ChooseThumbSize(PortfolioCommands& commands, int16_t index) const {
    if (index < 0 || index >= static_cast<int16_t>(mnuPortfolioThumbSize.size()))
        return;
    for (size_t i = 0; i < mnuPortfolioThumbSize.size(); ++i)
        mnuPortfolioThumbSize[i]->setChecked(static_cast<int16_t>(i) == index);
    // Run after the marks are set, so CheckedThumbSize already gives the new index if it is asked
    // during the command.
    commands.ThumbSize(index);
}

// Reads the choice back from the check marks, which are its sole record in this class: 0 for Small
// up to 3 for Very large, or -1 when none is checked.
int16_t PortfolioMenu::CheckedThumbSize() const {
    for (size_t i = 0; i < mnuPortfolioThumbSize.size(); ++i)
        if (mnuPortfolioThumbSize[i]->isChecked())
            return static_cast<int16_t>(i);
    return -1;
}

// Follows the pattern of the Mosaic menu: the action is stored before *this is copied into the
// handler, and the shown tab is asked for at each opening.
PresentationMenu::PresentationMenu(QMenu& mnuPresentation, PresentationCommands& commands,
                                   std::function<int16_t()> shownTab) {
    PresentationCommands* run = &commands;
    mnuPresentationWatermark = AddCommandItem(mnuPresentation, "Watermark...", [run] { run->Watermark(); });
    NameControls({{mnuPresentationWatermark, "mnuPresentationWatermark"}});
    QObject::connect(&mnuPresentation, &QMenu::aboutToShow, &mnuPresentation,
                     [run, menu = *this, shownTab = std::move(shownTab)] { menu.Update(*run, shownTab()); });
}

// The commands decide from the tab number alone what to allow; nothing is remembered here between
// openings.
void PresentationMenu::Update(const PresentationCommands& commands, int16_t shownTab) const {
    mnuPresentationWatermark->setEnabled(commands.WatermarkEnabled(shownTab));
}
