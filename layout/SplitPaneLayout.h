#pragma once

// The arithmetic of the split panes (ZbsplitH, ZbSplitV) along the axis the
// bar moves on: down for the horizontal bar, across for the vertical one.
// All lengths are twips; "extent" is the control's inner length on that
// axis, the first pane is the upper (left) one, the second the lower
// (right) one.
namespace splitpane {

// Where a layout pass puts the bar.
struct BarPlace {
    double position = 0;  // the first pane's length; the bar's start
    bool atStart = false; // the bar sits at the top (left) limit
    bool atEnd = false;   // the bar sits at the bottom (right) limit
    bool operator==(const BarPlace&) const = default;
};

// The position rounded to a whole twip (halves to even), kept at least
// minimum from each end while there is room for the minimum, then, once the
// bar exists, held between 0 and extent - thickness; the flags say which
// limit holds it. Before the bar exists only the minimum applies.
BarPlace PlaceBar(double position, double extent, double thickness, double minimum, bool barExists);

// A pane's place and length on the axis.
struct Span {
    double start = 0;
    double length = 0;
    bool operator==(const Span&) const = default;
};

struct PaneSpans {
    Span first;
    Span second;
    bool operator==(const PaneSpans&) const = default;
};

// The first pane fills the space before the bar, the second the space after
// it; a pane with no room is 0 long and lies at its edge of the control.
PaneSpans PanesFor(const BarPlace& bar, double extent, double thickness);

// A run-time resize lays the panes out again only when the new extent is
// above 100 twips.
bool ResizeLaysOut(double extent);

// The position kept in proportion when the extent goes from oldExtent to
// newExtent; unchanged when the old extent was not above 0.
double ProportionalPosition(double position, double oldExtent, double newExtent);

} // namespace splitpane
