#pragma once

#include "grid/model/GridDesign.h"
#include "grid/model/GridDesignServices.h"
#include "grid/model/GridViewState.h"

#include <optional>

namespace modMain {
class MainWindowToolBars;
}

// The design page's use of the main window's three shared tool bars: it
// programs them whenever the page is shown (12 buttons on top, 16 on the
// left, none on the right) and, while the page stays shown, keeps the left
// bar's Text, Dings, Undo and Redo buttons as the design's tools offer them.
// Once another page is shown the bars are that page's, so a hidden page
// touches nothing until it is shown again.
class GridToolBars {
public:
    // The bars and the pictures must outlive this.
    GridToolBars(modMain::MainWindowToolBars& bars, const GridToolPictures& pictures);

    // The page is shown: programs the three bars, with the states given.
    void Program(const GridToolStates& states);
    // Another page is shown.
    void PageHidden() { shown_ = false; }
    // The states on the left bar, while the page is shown. A missing or
    // changed bar never stops the page.
    void ShowStates(const GridToolStates& states);

    // The command of a top-bar button; none for a gap or a number off the bar.
    static std::optional<GridDesign::TopCommand> TopCommandOf(int32_t button);

private:
    modMain::MainWindowToolBars& bars_;
    const GridToolPictures& pictures_;
    bool shown_ = false;
};
