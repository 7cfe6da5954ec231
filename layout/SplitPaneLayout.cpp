/*
 * Works out, from numbers alone and with no stored state, where a split pane's bar goes and which
 * stretch each pane gets. PlaceBar runs first; PanesFor then builds both spans from the position
 * and end flag it returns.
 */
#include "layout/SplitPaneLayout.h"

#include <algorithm>
#include <cmath>

namespace splitpane {

BarPlace PlaceBar(double position, double extent, double thickness, double minimum, bool barExists) {
    BarPlace bar;
    bar.position = std::nearbyint(position);
    // The minimum holds only while both panes can have it; the comparison is
    // in single precision, as the lengths are kept.
    if (static_cast<float>(extent - thickness) > static_cast<float>(minimum)) {
        if (bar.position < minimum)
            bar.position = minimum;
        if (extent - minimum < bar.position)
            bar.position = extent - minimum;
    }
    if (!barExists)
        return bar;
    if (bar.position <= 0) {
        bar.position = 0;
        bar.atStart = true;
    }
    // Tested after the start limit, so this one wins: position 0, extent 50 and thickness 60 give
    // 0 first, then -10 with both flags set, and PanesFor cuts the first pane to 0.
    if (extent - thickness <= bar.position) {
        bar.position = extent - thickness;
        bar.atEnd = true;
    }
    return bar;
}

PaneSpans PanesFor(const BarPlace& bar, double extent, double thickness) {
    PaneSpans panes;
    panes.first = {0, std::max(0.0, bar.position)};
    const double secondLength = std::max(0.0, extent - (bar.position + thickness));
    panes.second = {bar.atEnd ? extent + secondLength : bar.position + thickness, secondLength};
    return panes;
}

bool ResizeLaysOut(double extent) { return extent > 100; }

double ProportionalPosition(double position, double oldExtent, double newExtent) {
    return oldExtent > 0 ? newExtent / oldExtent * position : position;
}

} // namespace splitpane
