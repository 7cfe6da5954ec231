#pragma once

#include <array>
#include <cstdint>
#include <functional>

struct FileMenu;
class MosaicCommands;
class PortfolioCommands;
class PresentationCommands;
class QAction;
class QMenu;

// The menus of the documents that live in their own pages: the "Mosaic",
// "Portfolio" and "Presentation" menus of the menu bar, and the File menu's
// items of those documents. The Update functions set the items' states from
// what the pages hold (a disabled item's shortcut does nothing either); each
// menu runs its own as it opens. The items run the commands.

// The "Mosaic" menu's items, in their order (separators left out), each
// named as here.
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
// "Children", "Parents", "Fit mosaic to children" and "Resize..." on the
// shown page, and the "Parents" submenu's items.
void UpdateMosaicMenu(const MosaicMenu& menu, const MosaicCommands& commands, int16_t shownTab);
// The "Parents" submenu's items that need tiles of the selected parent.
void UpdateParentsMenu(const MosaicMenu& menu, const MosaicCommands& commands);

// The "Portfolio" menu's items, in their order (separators left out), each
// named as here (the thumbnail sizes share one name).
struct PortfolioMenu {
    QAction* mnuPortfolioDelete = nullptr;
    QAction* mnuPortfolioMerge = nullptr;
    QAction* mnuPortfolioPrint = nullptr;
    QMenu* mnuPortfolioThumb = nullptr;
    // "Small", "Medium" (checked at first), "Large", "Very large".
    std::array<QAction*, 4> mnuPortfolioThumbSize{};
};

// Fills the "Portfolio" menu after its first item, "Delete portfolio item",
// which the window made (the page switch enables it too).
PortfolioMenu MakePortfolioMenu(QMenu& mnuPortfolio, QAction& mnuPortfolioDelete, PortfolioCommands& commands);
// Delete, Merge and Print by the portfolio's items and selection, whatever
// page is shown.
void UpdatePortfolioMenu(const PortfolioMenu& menu, const PortfolioCommands& commands);
// The thumbnail-size command (the menu's items and the drop-down): checks
// item index alone, then shows the Portfolio page with that size.
void ChooseThumbSize(const PortfolioMenu& menu, PortfolioCommands& commands, int16_t index);
// The index of the checked thumbnail size, -1 for none.
int16_t CheckedThumbSize(const PortfolioMenu& menu);

// Fills the "Presentation" menu; its one item, mnuPresentationWatermark.
QAction* MakePresentationMenu(QMenu& mnuPresentation, PresentationCommands& commands,
                              std::function<int16_t()> shownTab);
void UpdatePresentationMenu(QAction& watermark, const PresentationCommands& commands, int16_t shownTab);

// Connects the File menu's New, Open and Save items of mosaics, portfolios
// and presentations to their commands.
void ConnectDocumentItems(const FileMenu& file, MosaicCommands& mosaic, PortfolioCommands& portfolio,
                          PresentationCommands& presentation);

// Whether each document of the Save submenu has something to save, asked
// as the submenu opens, whatever page is shown.
struct SaveMenuStates {
    std::function<bool()> mosaic;
    std::function<bool()> portfolio;
    std::function<bool()> presentation;
};
void ConnectSaveMenuEnabling(const FileMenu& file, SaveMenuStates states);
void UpdateSaveMenu(const FileMenu& file, const SaveMenuStates& states);
