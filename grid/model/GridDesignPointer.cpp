// The pointer over the view, the drawing tools, the current colour with the
// palette strip, and the view's pop-up menu.
#include "grid/model/GridDesign.h"

#include "core/model/modMainColorText.h"
#include "grid/model/RoundShape.h"

#include <QScopedValueRollback>
#include <algorithm>
#include <cmath>
#include <cstdlib>

// Works out the cell but leaves currentCell_ for the caller to set, so that MouseMove can still
// compare the two; only a miss changes it, to -1 through HideHighlight.
int32_t GridDesign::HitTest(double x, double y) {
    // Written as a negated range so that a NaN position fails as well. The cell size is 0 until a
    // design is loaded and would be a divisor of zero below.
    if (!(x >= 0 && y >= 0 && x <= view_.widthPixels() && y <= view_.heightPixels()) || cellSize_ <= 0) {
        HideHighlight();
        return -1;
    }
    // The position is rounded before the integer division, halves going to even in the default
    // rounding mode: with cells of 20 pixels, 39.4 becomes 39 and column 1, 39.5 becomes 40 and
    // column 2.
    const int32_t column = static_cast<int32_t>(std::nearbyint(x)) / cellSize_;
    const int32_t row = static_cast<int32_t>(std::nearbyint(y)) / cellSize_;
    // The last pixel column and row hold the closing grid lines.
    if (column >= width_ || row >= height_) {
        HideHighlight();
        return -1;
    }
    const int32_t index = row * width_ + column;
    if (index == currentCell_)
        return index;
    overlays_.highlight.visible = true;
    overlays_.highlight.area = QRect(column * cellSize_, row * cellSize_, cellSize_, cellSize_);
    overlays_.highlight.borderColor = showGrid_ ? 0 : services_.gridLineColor;
    sink_.OverlaysChanged();
    return index;
}

void GridDesign::HideHighlight() {
    // Cleared even when no highlight shows, so that the next hit, on the same cell too, is taken
    // as new and places the highlight again.
    currentCell_ = -1;
    if (!overlays_.highlight.visible)
        return;
    overlays_.highlight.visible = false;
    sink_.OverlaysChanged();
}

// Undoes row x width + column: with a width of 8, index 19 is column 3, row 2. The test keeps a
// width of 0, before the first design, from being a divisor.
GridDesign::Cell GridDesign::cellPosition(int32_t index) const {
    if (width_ <= 0)
        return {-1, 0};
    return {index % width_, index / width_};
}

void GridDesign::MouseDown(int16_t Button, int16_t /*Shift*/, double x, double y) {
    // currentCell_ has to be set before runTool, since the tools take the cell from it and not
    // from the coordinates.
    currentCell_ = HitTest(x, y);
    runTool(ToolMode::Drag, Button);
}

void GridDesign::MouseMove(int16_t Button, int16_t /*Shift*/, double x, double y) {
    const int32_t cell = HitTest(x, y);
    // Leaving the design writes no position: HitTest has already set currentCell_ to -1, so the
    // two are equal here.
    if (cell != currentCell_) {
        currentCell_ = cell;
        const Cell position = cellPosition(cell);
        services_.status.SetStatusText("Grid position: " + std::to_string(position.column + 1) + ":" +
                                       std::to_string(position.row + 1));
    }
    // An exact comparison, not a bit test: with both buttons held Button is 3 and nothing is
    // drawn.
    if (Button == LeftButton)
        runTool(ToolMode::Drag, LeftButton);
}

void GridDesign::MouseUp(int16_t Button, int16_t Shift, double x, double y) {
    currentCell_ = HitTest(x, y);
    const bool shifted = (Shift & ShiftKey) != 0;
    if (Button == RightButton && currentCell_ != -1 && !shifted) {
        popupCell_ = currentCell_;
        sink_.ShowPopupMenu();
        return;
    }
    // A release ends the figure being dragged; a shifted right-click draws
    // the last figure once more. Other releases draw nothing.
    if (figureShowing() || (Button == RightButton && shifted))
        runTool(ToolMode::Complete, Button);
}

void GridDesign::runTool(ToolMode mode, int16_t button) {
    switch (currentTool_) {
    case PenTool:
        if (mode == ToolMode::Drag)
            pen(button);
        break;
    case LineTool:
    case BoxTool:
    case RoundTool:
        if (mode == ToolMode::Drag)
            startOrFollowFigure(button);
        else
            completeFigure();
        break;
    default: break;
    }
}

void GridDesign::pen(int16_t button) {
    if (button != LeftButton || currentCell_ == -1)
        return;
    // The stroke is not stored here; the next tool choice, top command or undo takes the snapshot,
    // so strokes drawn in between form a single step.
    markChangePending();
    const Cell cell = cellPosition(currentCell_);
    if (design_.point(cell.column, cell.row) == currentColor_)
        return;
    design_.pset(cell.column, cell.row, currentColor_);
    dirty_ = true;
    // Only this cell of the view, around the grid lines when they show.
    const int from = showGrid_ ? 1 : 0;
    // With grid lines the cell's first pixel row and column belong to the line: for cells of 20
    // pixels, column 2 is filled from 41 to 59 and 40 stays. A cell of 1 pixel is all line, so
    // nothing of the view changes.
    const int to = cellSize_ - 1;
    if (from > to)
        return;
    const int left = cell.column * cellSize_;
    const int top = cell.row * cellSize_;
    view_.box(left + from, top + from, left + to, top + to, currentColor_, true);
    sink_.ViewChanged(QRect(left + from, top + from, to - from + 1, to - from + 1));
}

// The visible overlay doubles as the mark that a drag is under way; startOrFollowFigure and
// MouseUp both go by it, so no separate flag has to be kept in step.
bool GridDesign::figureShowing() const {
    switch (currentTool_) {
    case LineTool: return overlays_.line.visible;
    case BoxTool:
    case RoundTool: return overlays_.shape.visible;
    default: return false;
    }
}

void GridDesign::startOrFollowFigure(int16_t button) {
    if (button != LeftButton || currentCell_ == -1)
        return;
    const bool newFigure = !figureShowing();
    if (newFigure)
        dragStart_ = currentCell_;
    else if (currentCell_ == dragEnd_)
        return;
    // A pointer outside the design returns above, so dragEnd_ keeps the last cell inside and a
    // release out there completes the figure to that cell.
    dragEnd_ = currentCell_;
    const Cell start = cellPosition(dragStart_);
    const Cell end = cellPosition(dragEnd_);
    if (currentTool_ == LineTool) {
        GridOverlays::Line& line = overlays_.line;
        // The line runs between cell centres: for 15-pixel cells, column 2 gives 2 x 15 + 7.5 =
        // 37.5.
        const double half = cellSize_ / 2.0;
        if (newFigure)
            line = {true,         start.column * cellSize_ + half, start.row * cellSize_ + half, 0, 0, cellSize_,
                    currentColor_};
        line.x2 = end.column * cellSize_ + half;
        line.y2 = end.row * cellSize_ + half;
    } else {
        GridOverlays::Shape& shape = overlays_.shape;
        if (newFigure)
            shape = {true, currentTool_ == RoundTool, QRect(), currentColor_};
        // Covers both end cells whichever way the drag went: from column 5 back to 2 with 20-pixel
        // cells gives a left edge of 40 and a width of (3 + 1) x 20 = 80.
        shape.area = QRect(std::min(start.column, end.column) * cellSize_, std::min(start.row, end.row) * cellSize_,
                           (std::abs(end.column - start.column) + 1) * cellSize_,
                           (std::abs(end.row - start.row) + 1) * cellSize_);
    }
    sink_.OverlaysChanged();
}

void GridDesign::completeFigure() {
    // The drag cells are read but not cleared, which is what lets a shifted right-click draw the
    // figure again, in the colour current by then.
    const Cell start = cellPosition(dragStart_);
    const Cell end = cellPosition(dragEnd_);
    switch (currentTool_) {
    case LineTool:
        // The line leaves out its last point; the end cell is always painted.
        design_.line(start.column, start.row, end.column, end.row, currentColor_);
        design_.pset(end.column, end.row, currentColor_);
        overlays_.line.visible = false;
        break;
    case BoxTool:
        design_.box(start.column, start.row, end.column, end.row, currentColor_, true);
        overlays_.shape.visible = false;
        break;
    case RoundTool:
        fillRound(start, end);
        overlays_.shape.visible = false;
        break;
    default: return;
    }
    dirty_ = true;
    // The overlay is already marked hidden when the sink first hears of the change, so a repaint
    // from ViewChanged does not show the outline over the finished figure.
    redrawView();
    sink_.OverlaysChanged();
    snapshotUnlessReplaying();
}

void GridDesign::fillRound(Cell start, Cell end) {
    const RoundShape round = RoundShape::between(start.column, start.row, end.column, end.row);
    for (const RoundShape::Span& span : round.spans())
        design_.box(span.first, span.row, span.last, span.row, currentColor_, true);
}

void GridDesign::ToolLeftSelect(int32_t Tool) {
    // Recording first keeps strokes of the old tool apart from what the new one does.
    snapshotUnlessReplaying();
    switch (Tool) {
    case PenTool:
    case LineTool:
    case BoxTool:
    case RoundTool: chooseTool(Tool); break;
    case TextTool:
    case DingsTool:
    case SymmetryTool:
    case RollTool:
    case GradientTool: showDialogTool(Tool); break;
    case UndoButton: StepThruHistory(0); break;
    case RedoButton: StepThruHistory(1); break;
    case ShowGridButton: sink_.ShowGrid(); break;
    default: break;
    }
}

void GridDesign::chooseTool(int32_t tool) {
    setPointer(tool == PenTool ? GridPointer::Pen : GridPointer::Shape);
    // A figure tool starts without a figure to repeat; the pen has no use for the drag cells and
    // leaves them.
    if (tool != PenTool)
        dragStart_ = dragEnd_ = -1;
    currentTool_ = static_cast<int16_t>(tool);
    sink_.ToolIconChanged();
}

void GridDesign::showDialogTool(int32_t tool) {
    GridDrawingDialogs* dialogs = services_.drawingDialogs;
    // The model works without drawing dialogs; these buttons then do nothing.
    if (!dialogs)
        return;
    switch (tool) {
    case TextTool: {
        setPointer(GridPointer::Arrow);
        if (currentCell_ != -1)
            HideHighlight();
        // The dialog fills in this local stamp; its text and font are kept for the next time only
        // when it returns true, so a cancelled dialog changes no defaults.
        GridTextStamp stamp{currentColor_, width_, height_, lastStampText_, stampFont_};
        if (dialogs->ShowTextDialog(stamp)) {
            lastStampText_ = stamp.Text;
            stampFont_ = stamp.TextFont;
        }
        break;
    }
    case DingsTool: {
        setPointer(GridPointer::Arrow);
        if (currentCell_ != -1)
            HideHighlight();
        GridSymbolStamp stamp{currentColor_, width_, height_, symbolFont_.Name};
        if (dialogs->ShowSymbolsDialog(stamp))
            symbolFont_.Name = stamp.FontName;
        break;
    }
    case SymmetryTool:
        dialogs->ShowSymmetryDialog(width_, height_);
        // Symmetry, roll and gradient are recorded as soon as their dialog returns, without
        // waiting for the next command; if the design is unchanged, AddToHistory finds a match and
        // adds nothing.
        AddToHistory();
        break;
    case RollTool:
        dialogs->ShowRollDialog(width_, height_);
        AddToHistory();
        break;
    case GradientTool:
        dialogs->ShowGradientDialog(width_, height_);
        AddToHistory();
        break;
    default: break;
    }
}

void GridDesign::setPointer(GridPointer pointer) {
    if (pointer_ == pointer)
        return;
    pointer_ = pointer;
    sink_.ViewPointerChanged();
}

void GridDesign::SetColor(int32_t Color) {
    setCurrentColor(Color);
    // The strip announces its own current colour while it rebuilds; the
    // colour just chosen stays.
    const QScopedValueRollback<bool> setting(settingColor_, true);
    sink_.ShowPalette();
}

void GridDesign::setCurrentColor(int32_t color) {
    currentColor_ = color;
    sink_.CurrentColorChanged();
}

std::string GridDesign::CurrentColorText() const { return modMain::ColorToText(currentColor_); }

void GridDesign::PaletteNewCurrentColor(int32_t Color) {
    if (!settingColor_)
        setCurrentColor(Color);
}

void GridDesign::PaletteStatusChange(const std::string& Status) { raiseStatusUpdate(Status); }

void GridDesign::PaletteRemoveColor(int32_t Color) {
    services_.colorDialog.RemoveColor(Color);
    sink_.ShowPalette();
}

void GridDesign::PointerOverBackground() { raiseStatusUpdate(""); }

void GridDesign::PointerOverDesignFrame() {
    HideHighlight();
    raiseStatusUpdate("");
}

void GridDesign::PointerOverSwatch() { raiseStatusUpdate("Current color: " + CurrentColorText()); }

void GridDesign::raiseStatusUpdate(std::string status) { sink_.StatusUpdate(status); }

std::vector<GridPopupItem> GridDesign::PopupItems(bool clipboardHasPicture) const {
    return {
        {GridPopupCommand::Copy, "Copy", "", true, false},
        {GridPopupCommand::Paste, "Paste", "", clipboardHasPicture, false},
        {GridPopupCommand::Print, "Print", "", true, true},
        {GridPopupCommand::AddToPalette, "Add to palette", "", true, true},
        {GridPopupCommand::SendToArtWork, "Send to Art Work", "Send to", true, false},
        {GridPopupCommand::SendToMosaic, "Send to Mosaic", "Send to", true, false},
        {GridPopupCommand::SendToPortfolio, "Send to Portfolio", "Send to", true, false},
        {GridPopupCommand::SendToPresentation, "Send to Presentation", "Send to", true, false},
    };
}

void GridDesign::PopupSelect(GridPopupCommand command) {
    switch (command) {
    case GridPopupCommand::Copy: sink_.Copy(); break;
    case GridPopupCommand::Paste: sink_.Paste(); break;
    case GridPopupCommand::Print: sink_.Print(); break;
    case GridPopupCommand::AddToPalette: {
        // The cell the menu was opened on, whatever the pointer did since.
        const Cell cell = cellPosition(popupCell_);
        const int32_t color = design_.point(cell.column, cell.row);
        // A value of -1 is not taken as a colour, and the strip is rebuilt only when AddColor
        // returns true.
        if (color != -1 && services_.colorDialog.AddColor(color))
            sink_.ShowPalette();
        break;
    }
    case GridPopupCommand::SendToArtWork: sink_.SendToEfx(); break;
    case GridPopupCommand::SendToMosaic: sink_.AddToMosaic(); break;
    case GridPopupCommand::SendToPortfolio: sink_.AddToPortfolio(); break;
    case GridPopupCommand::SendToPresentation: sink_.SendToPresentation(); break;
    }
}
