#pragma once

#include <cstdint>
#include <functional>

struct FileMenu;
class MosaicCommands;
class PresentationCommands;
class QAction;
class QMenu;

// The menus of the documents that live in their own pages: the "Mosaic" and
// "Presentation" menus of the menu bar, and the File menu's items of those
// documents. Each menu enables its items as it opens (a disabled item's
// shortcut does nothing either); the items run the commands.

// The "Mosaic" menu's items, in their order (separators left out).
struct MosaicMenu {
    QMenu* mnuMosaicParentS = nullptr;
    QAction* mnuMosaicParentNew = nullptr;
    QAction* mnuMosaicParentShow = nullptr;
    QAction* mnuMosaicParentReset = nullptr;
    QAction* mnuMosaicParentFront = nullptr;
    QAction* mnuMosaicParentBack = nullptr;
    QAction* mnuMosaicParentDeleteChildren = nullptr;
    QAction* mnuMosaicParentDelete = nullptr;
    QMenu* mnuMosaicTile = nullptr;
    QAction* mnuMosaicTileFront = nullptr;
    QAction* mnuMosaicTileBack = nullptr;
    QAction* mnuMosaicTileRotateClockwise = nullptr;
    QAction* mnuMosaicTileRotateAntiClockwise = nullptr;
    QAction* mnuMosiacTileFlip = nullptr;
    QAction* mnuMosiacTileFlop = nullptr;
    QAction* mnuMosiacTileClone = nullptr;
    QAction* mnuMosaicTileDelete = nullptr;
    QAction* mnuMosaicResize = nullptr;
    QAction* mnuMosaicFit = nullptr;
};

// Fills the "Mosaic" menu; shownTab gives the tab in front.
MosaicMenu MakeMosaicMenu(QMenu& mnuMosaic, MosaicCommands& commands, std::function<int16_t()> shownTab);

// Fills the "Presentation" menu; its one item.
QAction* MakePresentationMenu(QMenu& mnuPresentation, PresentationCommands& commands,
                              std::function<int16_t()> shownTab);

// Connects the File menu's New, Open and Save items of mosaics and
// presentations to their commands.
void ConnectMosaicAndPresentationItems(const FileMenu& file, MosaicCommands& mosaic,
                                       PresentationCommands& presentation);

// Whether each document of the Save submenu has something to save, asked
// as the submenu opens, whatever page is shown.
struct SaveMenuStates {
    std::function<bool()> mosaic;
    std::function<bool()> portfolio;
    std::function<bool()> presentation;
};
void ConnectSaveMenuEnabling(const FileMenu& file, SaveMenuStates states);
