#pragma once

#include <QRect>
#include <cstdint>
#include <string>

// Where the design grid's model sends what it raises: the page's events for
// the main window, and every change the page's widgets must show. The page
// implements it (its events as signals, the rest as repaints); tests record.
class GridDesignSink {
public:
    // The page's events, by their numbers. Events 8 (Email) and 9
    // (Wallpaper) are declared by the page for the main window but never
    // raised, so the model has no call for them.
    virtual void StatusUpdate(std::string& Status) = 0; // 1
    virtual void OpenDesign() = 0;                      // 2
    virtual void SaveDesign() = 0;                      // 3
    virtual void Print() = 0;                           // 4
    virtual void Copy() = 0;                            // 5
    virtual void Paste() = 0;                           // 6
    virtual void AddToPortfolio() = 0;                  // 7
    virtual void AddToMosaic() = 0;                     // 10
    virtual void SendToPresentation() = 0;              // 11
    virtual void SendToEfx() = 0;                       // 12
    virtual void SendTo() = 0;                          // 13
    virtual void Wondras() = 0;                         // 14
    virtual void ShowColorPalette(int32_t& Color) = 0;  // 15, with the current drawing colour
    virtual void ShowGrid() = 0;                        // 16

    // The area of the view image (View(), in its pixels) that changed; the
    // whole view after a redraw or a new size.
    virtual void ViewChanged(const QRect& area) = 0;
    // The previews or the hover highlight (Overlays()) changed.
    virtual void OverlaysChanged() = 0;
    // After a load or a new picture: the design frame's caption and layout
    // (FrameCaption(), FrameLayout()).
    virtual void DesignFrameChanged() = 0;
    // The current-tool icon (ToolIcon()) is to be shown again, in the page's
    // back colour.
    virtual void ToolIconChanged() = 0;
    // The current drawing colour (CurrentColor(), CurrentColorText()).
    virtual void CurrentColorChanged() = 0;
    // The view's mouse pointer (ViewPointer()).
    virtual void ViewPointerChanged() = 0;
    // The page's back colour (BackColor()) for the page, its panel, frames
    // and palette strip.
    virtual void BackColorChanged() = 0;
    // What the tools offer (ToolStates()) changed: a design of another size,
    // a snapshot, a step through the history or a stroke not yet recorded.
    virtual void ToolStatesChanged() = 0;
    // Whether the design can be undone or redone (CanUndo(), CanRedo())
    // changed.
    virtual void HistoryChanged() = 0;

    // The palette strip: its set-up, and a rebuild from the shared palette,
    // after which the strip announces its current colour back to the model
    // (PaletteNewCurrentColor).
    virtual void ConfigurePalette(int16_t CellSize, bool ShowPopups) = 0;
    virtual void ShowPalette() = 0;

    // Opens the view's pop-up menu (PopupItems()) at the pointer; the chosen
    // item comes back as PopupSelect.
    virtual void ShowPopupMenu() = 0;

    // The design has unsaved changes and another is to take its place:
    // whether it may go, once the user was asked to save it. False keeps it
    // (the user cancelled, or the save did not happen).
    virtual bool MayReplaceDesign() = 0;

protected:
    ~GridDesignSink() = default;
};
