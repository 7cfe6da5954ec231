#pragma once

#include "core/ui/DocumentPage.h"
#include "platform/gui/Picture.h"

#include <cstdint>
#include <optional>
#include <string>

// What the main window's commands use of the design page beyond the page
// contract (core/ui/DocumentPage.h): the new-grid command, Undo and Redo of
// the Edit menu, the drawing colour, the design's size and its pictures.
class GridPageMembers {
public:
    // The design's size in cells (1 to 150) and the view's pixels a cell.
    virtual int16_t GridWidth() const = 0;
    virtual int16_t GridHeight() const = 0;
    virtual int16_t GridCellSize() const = 0;

    // A blank design from the "New grid" dialog, seeded with the present
    // size and drawing colour; nothing when the dialog is cancelled.
    virtual void CreateNewGrid() = 0;
    // A blank design of the size and colour; a width of 0 asks the dialog,
    // whose choice comes back in the arguments. Sizes outside 1 to 150
    // change nothing. Either way a design with unsaved changes is offered
    // for saving first and stays when the user keeps it. True when the new
    // design was made.
    virtual bool CreateNewGrid(int16_t& NewGridWidth, int16_t& NewGridHeight, int32_t& NewGridColor) = 0;

    // The design was written to a file as it stands: it has no unsaved
    // changes (the page's Dirty).
    virtual void MarkSaved() = 0;
    // Loads design text as SetPattern does, offering unsaved changes for
    // saving first; true when the design was loaded, false when the text
    // holds no design (message 30) or the user kept the design on show.
    virtual bool TakePattern(const std::string& text) = 0;
    // Loads design text after the caller has asked about the unsaved
    // changes itself (as Open design does, before its file dialog): message
    // 30 and false, with nothing changed, when it holds no design.
    virtual bool SetPatternWithoutQuestion(const std::string& text) = 0;

    // Undo and Redo, answered from the page's own history whichever page is
    // shown.
    virtual bool CanUndo() const = 0;
    virtual bool CanRedo() const = 0;
    // 1 steps forward (redo), any other value back (undo).
    virtual void StepThruHistory(int32_t Where) = 0;
    // Records the design in the history when it changed.
    virtual void AddToHistory() = 0;

    // The drawing colour (a colour number); setting it also shows the
    // palette strip again from the shared palette.
    virtual int32_t CurrentColor() const = 0;
    virtual void SetColor(int32_t Color) = 0;

    // Takes any picture as the design, resampled to its size: false, with
    // the design unchanged and message 10 shown, when that fails; no picture
    // changes nothing. (Reading it is the page contract's Workpicture.)
    virtual bool SetWorkpicture(const platform::gui::Picture& picture) = 0;
    // The work of enlarging the design to the view's size, without grid
    // lines, for printing and export: the design and the size taken now, so
    // that it may run on a job's worker; nothing for an empty design. A
    // failed enlarging makes no picture.
    virtual std::optional<modMain::PictureWork> PrintPictureWork() const = 0;
    // The view as it shows, grid lines included (the page's Grid picture).
    virtual platform::gui::Picture GridPicture() const = 0;

protected:
    ~GridPageMembers() = default;
};
