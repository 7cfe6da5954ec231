#pragma once

#include <QRect>
#include <QSize>
#include <cstdint>
#include <string>

// What the design grid's view shows over the view image, in the view's
// pixels; the page draws these and nothing else decides them.
struct GridOverlays {
    // The line being dragged with the line tool: from one cell's centre to
    // another's, one cell wide.
    struct Line {
        bool visible = false;
        double x1 = 0;
        double y1 = 0;
        double x2 = 0;
        double y2 = 0;
        int16_t width = 0;
        int32_t color = 0;
    };
    // The box or round being dragged: a filled rectangle or oval without
    // border.
    struct Shape {
        bool visible = false;
        bool oval = false;
        QRect area;
        int32_t color = 0;
    };
    // The hover highlight: the outline of one cell square.
    struct Highlight {
        bool visible = false;
        QRect area;
        int32_t borderColor = 0;
    };

    Line line;
    Shape shape;
    Highlight highlight;
};

// The view's mouse pointer: the default arrow, or the pointer picture of the
// pen or of the shape tools (line, box and round).
enum class GridPointer { Arrow, Pen, Shape };

// The places inside the design frame, in pixels from its top-left corner:
// the view, the drop shadow behind it, and the frame's own size.
struct DesignFrameLayout {
    QRect view;
    QRect shadow;
    QSize frame;
};

// What the design offers of its tools now, for the page's tool bar: the Text
// and Dings tools (from 8 x 8 cells on), Undo and Redo.
struct GridToolStates {
    bool stampTools = false;
    bool undo = false;
    bool redo = false;

    bool operator==(const GridToolStates&) const = default;
};

// The items of the view's pop-up menu.
enum class GridPopupCommand {
    Copy,
    Paste,
    Print,
    AddToPalette,
    SendToArtWork,
    SendToMosaic,
    SendToPortfolio,
    SendToPresentation,
};

struct GridPopupItem {
    GridPopupCommand command;
    std::string caption;
    std::string submenu; // "" for the menu itself, else the caption of the submenu holding it
    bool enabled;
    bool separatorAfter;
};
