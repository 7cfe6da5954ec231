#pragma once

#include "core/services/ImageServer.h"
#include "platform/gui/Picture.h"

#include <cstdint>
#include <optional>
#include <string>

// What the design grid's model needs from the program around it: small
// interfaces defined here, which the page implements over the main window,
// the real dialogs and services, and tests replace with recorders. The
// window's tool bars are the page's: the model only tells what its tools
// offer (GridDesign::ToolStates).

// The program's one progress text, on the main window's status line.
class GridStatusLine {
public:
    // Shows the text at once; the empty text clears it.
    virtual void SetStatusText(const std::string& text) = 0;

protected:
    ~GridStatusLine() = default;
};

// The program's busy state (the main window disabled with the hourglass).
class GridBusy {
public:
    virtual void BeginBusy() = 0;
    virtual void EndBusy() = 0;

protected:
    ~GridBusy() = default;
};

// Numbered messages to the user (the program's ReportError).
class GridMessages {
public:
    virtual void ReportError(int16_t Code) = 0;

protected:
    ~GridMessages() = default;
};

// The program's one colour dialog component, which keeps the shared palette.
class GridColorDialog {
public:
    // Adds the colour, without a name; false when it was in the palette.
    virtual bool AddColor(int32_t Color) = 0;
    virtual void RemoveColor(int32_t Color) = 0;

protected:
    ~GridColorDialog() = default;
};

// A new grid's size in cells and its colour: what the "New grid" dialog
// starts from, and what it gives back.
struct NewGridChoice {
    int16_t GridWidth = 0;
    int16_t GridHeight = 0;
    int32_t Color = 0;
};

// The "New grid" dialog: shown modally from the values given; the chosen
// ones when confirmed, nothing when cancelled.
class NewGridDialog {
public:
    virtual std::optional<NewGridChoice> Ask(const NewGridChoice& start) = 0;

protected:
    ~NewGridDialog() = default;
};

// A font as the text and symbols tools keep it between uses.
struct GridFont {
    std::string Name;
    double Size = 0;
    bool Bold = false;
    bool Italic = false;

    bool operator==(const GridFont&) const = default;
};

// What the text dialog gets and, when confirmed, gives back.
struct GridTextStamp {
    int32_t Color;
    int16_t GridWidth;
    int16_t GridHeight;
    std::string Text;
    GridFont TextFont;
};

// What the symbols dialog gets and, when confirmed, gives back (only the
// font's name is used).
struct GridSymbolStamp {
    int32_t Color;
    int16_t GridWidth;
    int16_t GridHeight;
    std::string FontName;
};

// Opens the drawing dialogs, each modally for one use. A dialog reads the
// design from the model's Workpicture and, when confirmed, writes its result
// back there; the model only hands over and takes back its own state.
class GridDrawingDialogs {
public:
    // True when confirmed, with the stamp's Text and TextFont as chosen.
    virtual bool ShowTextDialog(GridTextStamp& stamp) = 0;
    // True when confirmed, with the stamp's FontName as chosen.
    virtual bool ShowSymbolsDialog(GridSymbolStamp& stamp) = 0;
    virtual void ShowSymmetryDialog(int16_t GridWidth, int16_t GridHeight) = 0;
    virtual void ShowRollDialog(int16_t GridWidth, int16_t GridHeight) = 0;
    virtual void ShowGradientDialog(int16_t GridWidth, int16_t GridHeight) = 0;

protected:
    ~GridDrawingDialogs() = default;
};

// The pictures of the page's tool-bar buttons: Number from 1 in each bar's
// picture list (9 for the top bar, 12 for the left bar, whose first four are
// also the current-tool icons the model shows).
class GridToolPictures {
public:
    virtual platform::gui::Picture TopBarPicture(int16_t Number) const = 0;
    virtual platform::gui::Picture LeftBarPicture(int16_t Number) const = 0;

protected:
    ~GridToolPictures() = default;
};

// Everything the model is given when it is made.
struct GridDesignServices {
    GridStatusLine& status;
    GridBusy& busy;
    GridMessages& messages;
    GridColorDialog& colorDialog;
    NewGridDialog& newGridDialog;
    const GridToolPictures& toolPictures;
    // Without drawing dialogs the dialog tools (Text, Dings, Symmetry, Roll,
    // Gradient) do nothing.
    GridDrawingDialogs* drawingDialogs;
    core::ImageServer imageServer;
    // The program-wide colour of grid lines.
    int32_t gridLineColor;
};
