#pragma once

#include <array>
#include <cstdint>
#include <functional>

class QWidget;
class ddMenu;

namespace modMain {
class ToolBar;
}

// The main window's five drop-down menus, which toolbar buttons of the pages
// open through the pages' events: send to (ddMenuMove), e-mail and wallpaper
// (ddMenuWondra), mosaic grid size (ddMenuGridSize), show or hide the grid
// (ddMenuShowGrid) and thumbnail size (ddMenuThumbSize). Each show procedure
// greys the items that do not apply and opens its drop-down against the
// button released last: under it for the top tool bar, to its right for the
// left one. A click on an enabled item hides the drop-down, then runs the
// item's command. Hiding them all is the window's (HideDDmenus).
class DropDownMenus {
public:
    struct Menus {
        ddMenu& move;
        ddMenu& wondra;
        ddMenu& gridSize;
        ddMenu& showGrid;
        ddMenu& thumbSize;
    };
    // A tool bar: its place among the drop-downs' siblings, and its buttons.
    struct Bar {
        const QWidget& place;
        const modMain::ToolBar& buttons;
    };
    // What the greying reads, each asked as its drop-down opens.
    struct States {
        // Whether each send-to target (Grid Design, Art Work, Mosaic,
        // Portfolio, Presentation) can take the shown page's work.
        std::function<std::array<bool, 5>()> sendToTargets = {};
        // Whether the mosaic shows its grid.
        std::function<bool()> mosaicShowsGrid = {};
        // The View menu's "Show grid" check.
        std::function<bool()> showGridChecked = {};
        // The index checked in the View menu's grid sizes and in the Portfolio
        // menu's thumbnail sizes (0 to 3), -1 for none.
        std::function<int16_t()> gridSizeChecked = {};
        std::function<int16_t()> thumbSizeChecked = {};
    };
    // What the items run; a command not given does nothing.
    struct Commands {
        // Send to target 0 to 4, as in States::sendToTargets.
        std::function<void(int16_t target)> sendTo = {};
        std::function<void()> email = {};
        std::function<void()> wallpaper = {};
        // View > "Show grid": flips the grid on or off.
        std::function<void()> showGrid = {};
        // View > "GridSize" and Portfolio > "Thumbnail size", index 0 to 3.
        std::function<void(int16_t index)> gridSize = {};
        std::function<void(int16_t index)> thumbSize = {};
    };

    DropDownMenus(Menus menus, Bar top, Bar left, States states, Commands commands);

    // Gives each drop-down its items, captions and icons; once, at start-up.
    void Fill();

    void ShowSendToMenu();
    void ShowWondraMenu();
    void ShowGridSizeMenu();
    void ShowShowGridMenu();
    void ShowThumbSizeMenu();

private:
    void ConnectItems();
    void BelowTopButton(ddMenu& menu) const;
    void RightOfLeftButton(ddMenu& menu) const;
    void GridSizeClick(int16_t Index) const;

    Menus menus_;
    Bar top_;
    Bar left_;
    States states_;
    Commands commands_;
};
