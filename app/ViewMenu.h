#pragma once

#include "core/ui/DocumentPage.h"

#include <QObject>
#include <array>
#include <cstdint>
#include <functional>

class QAction;
class QMenu;

// The main window's View menu: the colour schemes, "Show grid" and the
// mosaic's grid size, and the commands that act on the pages with grid lines
// (Grid Design, Mosaic). "Show grid"'s check follows the page shown (a page
// without grid lines clears it), so the user's choice, which the settings
// keep, is the state last given to the pages.
class ViewMenu : public QObject {
    Q_OBJECT

public:
    struct Services {
        std::function<modMain::DocumentPage*(int16_t tab)> page;
        std::function<int16_t()> shownTab;
        // The window's colour scheme command, which checks the scheme's item
        // through CheckColorScheme.
        std::function<void(int32_t scheme)> applyColorScheme;
    };

    // Fills mnuView.
    ViewMenu(QMenu& mnuView, Services services);

    // Checks the item of the scheme and unchecks the others.
    void CheckColorScheme(int32_t scheme);
    // Grid lines on the Grid Design and Mosaic pages, without redrawing;
    // this becomes the show-grid choice.
    void ApplyShowGrid(bool Show);
    // The state last given to the pages (shown until one is given), whatever
    // page is shown now.
    bool ShowGridChoice() const { return showGrid_; }
    // "Show grid": inverts its check, applies it and redraws the shown
    // page's grid.
    void ViewShowGrid();
    // The grid size (index 0 to 3; another index does nothing): checks that
    // item and gives the mosaic grid cells of 2 to the power (index + 3)
    // pixels.
    void ViewGridSize(int16_t index);
    // The index of the first checked grid size; GridSizeCount when none is
    // checked.
    int16_t CheckedGridSize() const;
    static constexpr int16_t GridSizeCount = 4;
    // The grid size is offered on the Mosaic page alone.
    void UpdateEnabling();

    // "Show grid"'s check, which setting leaves the pages and the choice as
    // they are.
    bool ShowGridChecked() const;
    void SetShowGridChecked(bool checked);

private:
    void ShowGridToggled();
    template <typename Capability>
    Capability* PageAs(int16_t tab) const {
        return modMain::PageAs<Capability>(services_.page(tab));
    }

    Services services_;
    bool showGrid_ = true;

    // The menu's items, each named as here (the members of an array share
    // one; tests find them by name).
    QMenu* mnuViewColor;
    std::array<QAction*, 3> mnuViewColorSet;
    QAction* mnuViewShowGrid;
    QMenu* mnuViewGridSize;
    std::array<QAction*, GridSizeCount> mnuViewGridSizeSet;
};
