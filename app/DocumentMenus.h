#pragma once

#include <array>
#include <cstdint>
#include <functional>

class MosaicCommands;
class PortfolioCommands;
class PresentationCommands;
class QAction;
class QMenu;

// The menus of the documents that live in their own pages: the "Mosaic",
// "Portfolio" and "Presentation" menus of the menu bar. The Update functions set the items' states from
// what the pages hold (a disabled item's shortcut does nothing either); each
// menu runs its own as it opens. The items run the commands.

// The "Mosaic" menu. Its items, in their order (separators left out), are
// named as the members here.
class MosaicMenu {
public:
    // Fills the "Mosaic" menu; shownTab gives the tab in front.
    MosaicMenu(QMenu& mnuMosaic, MosaicCommands& commands, std::function<int16_t()> shownTab);

    // "Children", "Parents", "Fit mosaic to children" and "Resize..." on the
    // shown page, and the "Parents" submenu's items.
    void Update(const MosaicCommands& commands, int16_t shownTab) const;
    // The "Parents" submenu's items that need tiles of the selected parent.
    void UpdateParents(const MosaicCommands& commands) const;

private:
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

// The "Portfolio" menu. Its items, in their order (separators left out),
// are named as the members here (the thumbnail sizes share one name).
class PortfolioMenu {
public:
    // Fills the "Portfolio" menu after its first item, "Delete portfolio
    // item", which the window made (the page switch enables it too).
    PortfolioMenu(QMenu& mnuPortfolio, QAction& mnuPortfolioDelete, PortfolioCommands& commands);

    // Delete, Merge and Print by the portfolio's items and selection,
    // whatever page is shown.
    void Update(const PortfolioCommands& commands) const;
    // The thumbnail-size command (the menu's items and the drop-down):
    // checks item index alone, then shows the Portfolio page with that size.
    void ChooseThumbSize(PortfolioCommands& commands, int16_t index) const;
    // The index of the checked thumbnail size, -1 for none.
    int16_t CheckedThumbSize() const;

private:
    QAction* mnuPortfolioDelete = nullptr;
    QAction* mnuPortfolioMerge = nullptr;
    QAction* mnuPortfolioPrint = nullptr;
    QMenu* mnuPortfolioThumb = nullptr;
    // "Small", "Medium" (checked at first), "Large", "Very large".
    std::array<QAction*, 4> mnuPortfolioThumbSize{};
};

// The "Presentation" menu: its one item, mnuPresentationWatermark.
class PresentationMenu {
public:
    // Fills the "Presentation" menu; shownTab gives the tab in front.
    PresentationMenu(QMenu& mnuPresentation, PresentationCommands& commands, std::function<int16_t()> shownTab);

    // "Watermark..." by the presentation's picture and the shown page.
    void Update(const PresentationCommands& commands, int16_t shownTab) const;

private:
    QAction* mnuPresentationWatermark = nullptr;
};
