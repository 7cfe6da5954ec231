#pragma once

#include "core/model/PatternText.h"
#include "grid/model/DesignPicture.h"
#include "grid/model/GridDesignServices.h"
#include "grid/model/GridDesignSink.h"
#include "grid/model/GridHistory.h"
#include "grid/model/GridViewState.h"
#include "platform/gui/DrawSurface.h"
#include "platform/gui/Picture.h"

#include <cstdint>
#include <string>
#include <vector>

// The design grid page without its window: the design (GridWidth x
// GridHeight cells, one pixel per cell), the magnified view image with its
// grid lines, the drawing tools and the pointer handling, the undo history,
// the exchange of the design as pattern text and as a picture, the page's
// settings and what its tools offer. The page widget is a thin view over it:
// it passes pointer, focus and tool-bar input in, shows View(), Overlays()
// and ToolStates() (on the window's tool bars), and turns the sink's calls
// into signals and repaints.
class GridDesign : public DesignPicture {
public:
    // Buttons of the left tool bar, as ToolLeftSelect receives them.
    static constexpr int32_t PenTool = 1;
    static constexpr int32_t LineTool = 2;
    static constexpr int32_t BoxTool = 3;
    static constexpr int32_t RoundTool = 4;
    static constexpr int32_t TextTool = 6;
    static constexpr int32_t DingsTool = 7;
    static constexpr int32_t SymmetryTool = 8;
    static constexpr int32_t RollTool = 9;
    static constexpr int32_t GradientTool = 10;
    static constexpr int32_t UndoButton = 12;
    static constexpr int32_t RedoButton = 13;
    static constexpr int32_t ShowGridButton = 15;

    // Mouse buttons (as bits when several are held) and the shift key of
    // the pointer calls.
    static constexpr int16_t LeftButton = 1;
    static constexpr int16_t RightButton = 2;
    static constexpr int16_t ShiftKey = 1;

    // The room for the view, in twips along the design's longer side.
    static constexpr int16_t ViewBudgetTwips = 7500;
    // The palette strip's cell size in pixels.
    static constexpr int16_t PaletteCellSize = 20;

    GridDesign(GridDesignServices services, GridDesignSink& sink);

    // The drawing dialogs open on the design, so a page that owns both makes
    // them after the model and hands them over here; nullptr: none.
    void SetDrawingDialogs(GridDrawingDialogs* dialogs) { services_.drawingDialogs = dialogs; }

    // ---- The page contract with the main window
    // The page is being shown: the first time sets the page up with a blank
    // design of the stored size.
    void Initialize();
    // Stores the design's size for the next start; always true.
    bool Terminate();
    void ToolTopSelect(int32_t Tool);
    void ToolLeftSelect(int32_t Tool);
    int32_t BackColor() const { return backColor_; }
    void SetBackColor(int32_t color);
    // What the left tool bar's Text, Dings, Undo and Redo buttons offer now;
    // the sink hears of every change (ToolStatesChanged).
    GridToolStates ToolStates() const;

    // ---- The design and its view
    // True until the host says otherwise: the first set-up keeps what the
    // host set before it (the window's "Show grid" from the settings).
    bool ShowGrid() const { return showGrid_; }
    // Takes effect at the next UpdateGrid.
    void SetShowGrid(bool value) { showGrid_ = value; }
    int16_t GridCellSize() const { return cellSize_; }
    int16_t GridWidth() const override { return width_; }
    int16_t GridHeight() const override { return height_; }
    // A blank design from the "New grid" dialog, seeded with the present
    // size and colour; nothing when it is cancelled. True when made.
    bool CreateNewGrid();
    // A blank design of the size and colour given; a width of 0 asks the
    // dialog, whose choice comes back in the arguments. Sizes outside 1 to
    // 150 change nothing. A design with unsaved changes is offered for
    // saving first (MayReplaceDesign), and stays when it may not go. True
    // when the new design was made.
    bool CreateNewGrid(int16_t& NewGridWidth, int16_t& NewGridHeight, int32_t& NewGridColor);
    // Redraws the view from the design, with grid lines when ShowGrid.
    void UpdateGrid();
    // The design model, one pixel per cell, and the view image (without the
    // overlays).
    const platform::gui::DrawSurface& Design() const { return design_; }
    const platform::gui::DrawSurface& View() const { return view_; }
    // "Your design (WxH)".
    std::string FrameCaption() const;
    DesignFrameLayout FrameLayout() const;

    // ---- Undo history
    bool CanUndo() const { return undoEnabled_; }
    bool CanRedo() const { return redoEnabled_; }
    // Takes a snapshot when the design differs from the current one.
    void AddToHistory();
    // 1 steps forward (redo), any other value back (undo); a change not yet
    // in the history is recorded first, so redo can bring it back.
    void StepThruHistory(int32_t Where);
    const GridHistory& History() const { return history_; }

    // ---- Unsaved changes
    // Whether the design changed since it was loaded, made or saved: by a
    // stroke, a figure, a stamp, a dialog's result, a picture written into
    // it, or a step through the history.
    bool Dirty() const { return dirty_; }
    // The design was written to a file as it stands.
    void MarkSaved() { dirty_ = false; }

    // ---- Pattern and picture exchange
    // The design as packed pattern text, with the kept lines behind it.
    std::string Pattern() const;
    // Loads packed or plain pattern text; message 30 and false, with
    // nothing changed, when it holds no design of 1 to 150 cells a side. A
    // design with unsaved changes is offered for saving first
    // (MayReplaceDesign); false, with nothing changed, when it may not go.
    bool SetPattern(const std::string& NewPattern);
    // As SetPattern, without offering unsaved changes for saving: for a
    // command that asked before its own file dialog.
    bool SetPatternWithoutQuestion(const std::string& NewPattern);
    // The lines of the last pattern text loaded that are none of the
    // design's own, each with CR LF.
    const std::string& KeptLines() const { return keptLines_; }
    // A new picture of the design, one pixel per cell.
    platform::gui::Picture Workpicture() const override;
    // Takes any picture as the design, resampled smoothly to its size by the
    // image server; no picture changes nothing. When the picture cannot be
    // resampled the design stays, message 10 is shown and the result is
    // false.
    bool SetWorkpicture(const platform::gui::Picture& picture) override;
    // A new picture of the view as it shows now, grid lines included and
    // overlays left out.
    platform::gui::Picture Grid() const;

    // ---- Pointer, focus and hover (positions in view pixels)
    // The cell index (row x GridWidth + column) under the point, -1 outside
    // the design; places the hover highlight.
    int32_t HitTest(double x, double y);
    void HideHighlight();
    void MouseDown(int16_t Button, int16_t Shift, double x, double y);
    // Button: the buttons held, as bits.
    void MouseMove(int16_t Button, int16_t Shift, double x, double y);
    void MouseUp(int16_t Button, int16_t Shift, double x, double y);
    void ViewLostFocus() { HideHighlight(); }
    void PointerOverBackground();
    void PointerOverDesignFrame();
    void PointerOverSwatch();
    int32_t CurrentCell() const { return currentCell_; }
    int32_t DragStart() const { return dragStart_; }
    int32_t DragEnd() const { return dragEnd_; }
    const GridOverlays& Overlays() const { return overlays_; }
    GridPointer ViewPointer() const { return pointer_; }

    // ---- Tools and colour
    // 1 pen, 2 line, 3 box, 4 round; 0 before the first set-up.
    int16_t CurrentTool() const { return currentTool_; }
    // The current tool's picture with its white shown in the page colour;
    // the empty picture before the first set-up.
    platform::gui::Picture ToolIcon() const;
    // Makes the colour the current drawing colour and rebuilds the palette
    // strip, whose own current colour then does not replace it.
    void SetColor(int32_t Color);
    int32_t CurrentColor() const { return currentColor_; }
    // The colour's name or "#RRGGBB": the swatch's tool-tip.
    std::string CurrentColorText() const;
    const GridFont& StampFont() const { return stampFont_; }
    const GridFont& SymbolFont() const { return symbolFont_; }
    const std::string& LastStampText() const { return lastStampText_; }

    // ---- The palette strip's events
    void PaletteStatusChange(const std::string& Status);
    void PaletteRemoveColor(int32_t Color);
    void PaletteNewCurrentColor(int32_t Color);

    // ---- The view's pop-up menu
    // The items in order; Paste is enabled only when the clipboard holds a
    // picture.
    std::vector<GridPopupItem> PopupItems(bool clipboardHasPicture) const;
    void PopupSelect(GridPopupCommand command);

private:
    struct Cell {
        int32_t column;
        int32_t row;
    };
    enum class ToolMode { Drag, Complete };

    // Set-up and loading
    void firstTimeSetup();
    void readGridSettings();
    // The history starts again with the design and its kept lines as the
    // only snapshot.
    void loadDesign(const modMain::KeyValueList& values, int16_t width, int16_t height, std::string keptLines);
    // Whether the design may be replaced: without unsaved changes it may;
    // otherwise the sink asks.
    bool mayReplaceDesign();
    bool loadPattern(const std::string& NewPattern, bool askToSave);
    void redrawView();
    // Tells the sink when ToolStates() differs from what it last told.
    void toolStatesMayHaveChanged();

    // History
    void resetHistory();
    void snapshotUnlessReplaying();
    // A pen stroke that no snapshot holds yet, or an undo asked for at the
    // first snapshot, enables Undo until the next snapshot.
    void markChangePending();
    void restoreHistoryButtons();
    void setHistoryButtons(size_t position, size_t highest);
    void setHistoryButtonStates(bool undo, bool redo);

    // Tools
    void chooseTool(int32_t tool);
    void showDialogTool(int32_t tool);
    void setPointer(GridPointer pointer);
    Cell cellPosition(int32_t index) const;
    void runTool(ToolMode mode, int16_t button);
    void pen(int16_t button);
    void startOrFollowFigure(int16_t button);
    void completeFigure();
    bool figureShowing() const;
    void fillRound(Cell start, Cell end);
    void setCurrentColor(int32_t color);
    void raiseStatusUpdate(std::string status);

    GridDesignServices services_;
    GridDesignSink& sink_;

    platform::gui::DrawSurface design_;
    platform::gui::DrawSurface view_;
    bool showGrid_ = true;
    int16_t cellSize_ = 0;
    int16_t width_ = 0;
    int16_t height_ = 0;

    bool setUpDone_ = false;
    int32_t backColor_;
    int32_t pageBackColor_;

    int32_t currentCell_ = -1;
    int16_t currentTool_ = 0;
    int32_t dragStart_ = -1;
    int32_t dragEnd_ = -1;
    int32_t popupCell_ = -1;
    GridOverlays overlays_;
    GridPointer pointer_ = GridPointer::Arrow;

    int32_t currentColor_;
    bool settingColor_ = false;
    GridFont stampFont_;
    GridFont symbolFont_;
    std::string lastStampText_;

    std::string keptLines_;
    bool dirty_ = false;

    GridHistory history_;
    bool replaying_ = false;
    bool changePending_ = false;
    // Whether Undo and Redo are offered.
    bool undoEnabled_ = false;
    bool redoEnabled_ = false;
    GridToolStates toldToolStates_;
};
