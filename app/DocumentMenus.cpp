#include "app/DocumentMenus.h"

#include "app/ControlNames.h"
#include "app/FileMenu.h"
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

MosaicMenu MakeMosaicMenu(QMenu& mnuMosaic, MosaicCommands& commands, std::function<int16_t()> shownTab) {
    MosaicCommands* run = &commands;
    const auto parent = [run](Parent command) { return [run, command] { run->RunParentCommand(command); }; };
    const auto tile = [run](Tile command) { return [run, command] { run->RunTileCommand(command); }; };

    MosaicMenu made;
    QMenu& parents = *(made.mnuMosaicParentS = mnuMosaic.addMenu(QStringLiteral("Parents")));
    made.mnuMosaicParentNew = AddCommandItem(parents, "New child", parent(Parent::NewChild));
    parents.addSeparator();
    made.mnuMosaicParentShow = AddCommandItem(parents, "Show children", parent(Parent::ShowChildren));
    made.mnuMosaicParentReset = AddCommandItem(parents, "Reset children", parent(Parent::ResetChildren));
    made.mnuMosaicParentFront = AddCommandItem(parents, "Bring children to front", parent(Parent::ChildrenToFront));
    made.mnuMosaicParentBack = AddCommandItem(parents, "Put children to back", parent(Parent::ChildrenToBack));
    parents.addSeparator();
    made.mnuMosaicParentDeleteChildren = AddCommandItem(parents, "DeleteChildren", parent(Parent::DeleteChildren));
    made.mnuMosaicParentDelete = AddCommandItem(parents, "Delete", parent(Parent::Delete));

    QMenu& tiles = *(made.mnuMosaicTile = mnuMosaic.addMenu(QStringLiteral("Children")));
    made.mnuMosaicTileFront = AddCommandItem(tiles, "Bring to front", tile(Tile::ToFront));
    made.mnuMosaicTileBack = AddCommandItem(tiles, "Put to back", tile(Tile::ToBack));
    tiles.addSeparator();
    made.mnuMosaicTileRotateClockwise = AddCommandItem(tiles, "Rotate clockwise", tile(Tile::RotateClockwise));
    made.mnuMosaicTileRotateAntiClockwise =
        AddCommandItem(tiles, "Rotate anti-clockwise", tile(Tile::RotateAntiClockwise));
    made.mnuMosiacTileFlip = AddCommandItem(tiles, "Flip vertical", tile(Tile::Flip));
    made.mnuMosiacTileFlop = AddCommandItem(tiles, "Flip horizontal", tile(Tile::Flop));
    tiles.addSeparator();
    made.mnuMosiacTileClone = AddCommandItem(tiles, "Clone", tile(Tile::Clone));
    tiles.addSeparator();
    made.mnuMosaicTileDelete = AddCommandItem(tiles, "Delete", tile(Tile::Delete));

    mnuMosaic.addSeparator();
    made.mnuMosaicResize = AddCommandItem(mnuMosaic, "Resize...", [run] { run->AskMosaicSize(); });
    mnuMosaic.addSeparator();
    made.mnuMosaicFit = AddCommandItem(mnuMosaic, "Fit mosaic to children", [run] { run->FitMosaic(); });

    NameControls({
        {made.mnuMosaicParentS, "mnuMosaicParentS"},
        {made.mnuMosaicParentNew, "mnuMosaicParentNew"},
        {made.mnuMosaicParentShow, "mnuMosaicParentShow"},
        {made.mnuMosaicParentReset, "mnuMosaicParentReset"},
        {made.mnuMosaicParentFront, "mnuMosaicParentFront"},
        {made.mnuMosaicParentBack, "mnuMosaicParentBack"},
        {made.mnuMosaicParentDeleteChildren, "mnuMosaicParentDeleteChildren"},
        {made.mnuMosaicParentDelete, "mnuMosaicParentDelete"},
        {made.mnuMosaicTile, "mnuMosaicTile"},
        {made.mnuMosaicTileFront, "mnuMosaicTileFront"},
        {made.mnuMosaicTileBack, "mnuMosaicTileBack"},
        {made.mnuMosaicTileRotateClockwise, "mnuMosaicTileRotateClockwise"},
        {made.mnuMosaicTileRotateAntiClockwise, "mnuMosaicTileRotateAntiClockwise"},
        {made.mnuMosiacTileFlip, "mnuMosiacTileFlip"},
        {made.mnuMosiacTileFlop, "mnuMosiacTileFlop"},
        {made.mnuMosiacTileClone, "mnuMosiacTileClone"},
        {made.mnuMosaicTileDelete, "mnuMosaicTileDelete"},
        {made.mnuMosaicResize, "mnuMosaicResize"},
        {made.mnuMosaicFit, "mnuMosaicFit"},
    });

    QObject::connect(&mnuMosaic, &QMenu::aboutToShow, &mnuMosaic,
                     [run, made, shownTab = std::move(shownTab)] { UpdateMosaicMenu(made, *run, shownTab()); });
    QObject::connect(&parents, &QMenu::aboutToShow, &parents, [run, made] { UpdateParentsMenu(made, *run); });
    return made;
}

void UpdateMosaicMenu(const MosaicMenu& menu, const MosaicCommands& commands, int16_t shownTab) {
    const MosaicCommands::MenuEnabling enabling = commands.MosaicMenuEnabling(shownTab);
    menu.mnuMosaicTile->setEnabled(enabling.children);
    menu.mnuMosaicParentS->setEnabled(enabling.parents);
    menu.mnuMosaicFit->setEnabled(enabling.fit);
    menu.mnuMosaicResize->setEnabled(enabling.resize);
    UpdateParentsMenu(menu, commands);
}

void UpdateParentsMenu(const MosaicMenu& menu, const MosaicCommands& commands) {
    const bool children = commands.ParentHasChildren();
    for (QAction* action : {menu.mnuMosaicParentShow, menu.mnuMosaicParentFront, menu.mnuMosaicParentBack,
                            menu.mnuMosaicParentDeleteChildren})
        action->setEnabled(children);
}

PortfolioMenu MakePortfolioMenu(QMenu& mnuPortfolio, QAction& mnuPortfolioDelete, PortfolioCommands& commands) {
    PortfolioCommands* run = &commands;
    PortfolioMenu made;
    made.mnuPortfolioDelete = &mnuPortfolioDelete;
    ConnectCommand(mnuPortfolioDelete, mnuPortfolio, [run] { run->DeleteItem(); });
    mnuPortfolio.addSeparator();
    made.mnuPortfolioMerge = AddCommandItem(mnuPortfolio, "Merge portfolios...", [run] { run->MergePortfolios(); });
    mnuPortfolio.addSeparator();
    made.mnuPortfolioPrint = AddCommandItem(mnuPortfolio, "Print Portfolio...", [run] { run->PrintPortfolio(); });
    mnuPortfolio.addSeparator();
    made.mnuPortfolioThumb = mnuPortfolio.addMenu(QStringLiteral("Thumbnail size"));
    const char* const sizes[] = {"Small", "Medium", "Large", "Very large"};
    for (size_t i = 0; i < made.mnuPortfolioThumbSize.size(); ++i) {
        QAction* size = made.mnuPortfolioThumb->addAction(QString::fromUtf8(sizes[i]));
        size->setCheckable(true);
        made.mnuPortfolioThumbSize[i] = size;
    }
    made.mnuPortfolioThumbSize[1]->setChecked(true);
    NameControls({
        {made.mnuPortfolioMerge, "mnuPortfolioMerge"},
        {made.mnuPortfolioPrint, "mnuPortfolioPrint"},
        {made.mnuPortfolioThumb, "mnuPortfolioThumb"},
    });
    NameControlArray(made.mnuPortfolioThumbSize, "mnuPortfolioThumbSize");
    for (size_t i = 0; i < made.mnuPortfolioThumbSize.size(); ++i)
        ConnectCommand(*made.mnuPortfolioThumbSize[i], mnuPortfolio,
                       [made, run, i] { ChooseThumbSize(made, *run, static_cast<int16_t>(i)); });

    QObject::connect(&mnuPortfolio, &QMenu::aboutToShow, &mnuPortfolio,
                     [run, made] { UpdatePortfolioMenu(made, *run); });
    return made;
}

void UpdatePortfolioMenu(const PortfolioMenu& menu, const PortfolioCommands& commands) {
    const PortfolioCommands::MenuEnabling enabling = commands.PortfolioMenuEnabling();
    menu.mnuPortfolioDelete->setEnabled(enabling.deleteItem);
    menu.mnuPortfolioMerge->setEnabled(enabling.merge);
    menu.mnuPortfolioPrint->setEnabled(enabling.print);
}

void ChooseThumbSize(const PortfolioMenu& menu, PortfolioCommands& commands, int16_t index) {
    if (index < 0 || index >= static_cast<int16_t>(menu.mnuPortfolioThumbSize.size()))
        return;
    for (size_t i = 0; i < menu.mnuPortfolioThumbSize.size(); ++i)
        menu.mnuPortfolioThumbSize[i]->setChecked(static_cast<int16_t>(i) == index);
    commands.ThumbSize(index);
}

int16_t CheckedThumbSize(const PortfolioMenu& menu) {
    for (size_t i = 0; i < menu.mnuPortfolioThumbSize.size(); ++i)
        if (menu.mnuPortfolioThumbSize[i]->isChecked())
            return static_cast<int16_t>(i);
    return -1;
}

QAction* MakePresentationMenu(QMenu& mnuPresentation, PresentationCommands& commands,
                              std::function<int16_t()> shownTab) {
    PresentationCommands* run = &commands;
    QAction* watermark = AddCommandItem(mnuPresentation, "Watermark...", [run] { run->Watermark(); });
    watermark->setObjectName(QStringLiteral("mnuPresentationWatermark"));
    QObject::connect(
        &mnuPresentation, &QMenu::aboutToShow, &mnuPresentation,
        [run, watermark, shownTab = std::move(shownTab)] { UpdatePresentationMenu(*watermark, *run, shownTab()); });
    return watermark;
}

void UpdatePresentationMenu(QAction& watermark, const PresentationCommands& commands, int16_t shownTab) {
    watermark.setEnabled(commands.WatermarkEnabled(shownTab));
}

void ConnectDocumentItems(const FileMenu& file, MosaicCommands& mosaic, PortfolioCommands& portfolio,
                          PresentationCommands& presentation) {
    MosaicCommands* onMosaic = &mosaic;
    PortfolioCommands* onPortfolio = &portfolio;
    PresentationCommands* onPresentation = &presentation;
    QObject& owner = *file.mnuFileNew;
    ConnectCommand(*file.mnuFileNewMosaic, owner, [onMosaic] { onMosaic->NewMosaic(); });
    ConnectCommand(*file.mnuFileOpenMosaic, owner, [onMosaic] { onMosaic->OpenMosaic(); });
    ConnectCommand(*file.mnuFileSaveMosaic, owner, [onMosaic] { onMosaic->MosaicSave(); });
    ConnectCommand(*file.mnuFileNewPortfolio, owner, [onPortfolio] { onPortfolio->NewPortfolio(); });
    ConnectCommand(*file.mnuFileOpenPortfolio, owner, [onPortfolio] { onPortfolio->OpenPortfolio(); });
    ConnectCommand(*file.mnuFileSavePortfolio, owner, [onPortfolio] { onPortfolio->SavePortfolioDocument(); });
    ConnectCommand(*file.mnuFileOpenPresentation, owner, [onPresentation] { onPresentation->OpenPresentation(); });
    ConnectCommand(*file.mnuFileSavePresentation, owner, [onPresentation] { onPresentation->PresentationSave(); });
}

void ConnectSaveMenuEnabling(const FileMenu& file, SaveMenuStates states) {
    QObject::connect(file.mnuFileSave, &QMenu::aboutToShow, file.mnuFileSave,
                     [file, states = std::move(states)] { UpdateSaveMenu(file, states); });
}

void UpdateSaveMenu(const FileMenu& file, const SaveMenuStates& states) {
    file.mnuFileSaveMosaic->setEnabled(states.mosaic());
    file.mnuFileSavePortfolio->setEnabled(states.portfolio());
    file.mnuFileSavePresentation->setEnabled(states.presentation());
}
