#pragma once

#include "grid/model/GridDesignServices.h"
#include "grid/model/GridViewState.h"

#include <QCursor>
#include <cstdint>
#include <optional>

// The design page's own pictures: the 9 of the top tool bar and the 12 of
// the left tool bar in button order (the left bar's first four are also the
// current-tool icons), 24 x 24 pixels on pure white, and the view's pointers
// of the pen and of the shape tools, whose hot spot is their middle.
class GridPictures : public GridToolPictures {
public:
    static constexpr int16_t TopBarCount = 9;
    static constexpr int16_t LeftBarCount = 12;

    GridPictures();

    // Number from 1; the empty picture for a number outside the list.
    platform::gui::Picture TopBarPicture(int16_t Number) const override;
    platform::gui::Picture LeftBarPicture(int16_t Number) const override;
    // The pointer the view shows; nothing for the arrow, so that the view
    // takes its parent's pointer (the hourglass while the window is busy).
    std::optional<QCursor> ViewCursor(GridPointer pointer) const;
};
