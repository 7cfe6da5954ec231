/*
 * Lays out the main window's frame from the size of its surface: bars along the edges, corner
 * pictures inside them and pages in the space left. AlignFrameBars works in pixels and keeps the
 * bars' heights, which LayoutPageFrame then reads in twips. There each step reads back the
 * geometry that earlier steps have set, so their order matters. PlacePage relies on the side bars
 * and the top left corner being in place.
 */
#include "app/PageFrameLayout.h"

#include "app/CornerPicture.h"
#include "app/WindowFrame.h"
#include "platform/gui/Screen.h"
#include "platform/widgets/TwipsGeometry.h"
#include "widgets/ZbTabStrip.h"
#include "widgets/ZbstatusBar.h"
#include "widgets/ZbtoolBar.h"

using platform::gui::geometryTwips;
using platform::gui::TwipsRect;

namespace {

void place(QWidget& control, const TwipsRect& rect) {
    // Zero is allowed. With 600 of inner height and bars of 300, 400 and 300, the left bar would
    // get -400 and is left alone; later steps then read its old geometry.
    if (rect.width < 0 || rect.height < 0)
        return;
    platform::gui::setGeometryTwips(control, rect);
}

void placeAt(QWidget& control, double left, double top) {
    const TwipsRect now = geometryTwips(control);
    place(control, {left, top, now.width, now.height});
}

} // namespace

void AlignFrameBars(const WindowFrame& frame) {
    // With tabs 24 high, a top bar of 30 and a surface of 600, the top bar covers 24 to 54, and a
    // status line of 20 starts at 580.
    const int width = frame.surface.width();
    ZbTabStrip& tabs = frame.tabStrip;
    tabs.setGeometry(0, 0, width, tabs.height());
    frame.toolTop.setGeometry(0, tabs.height(), width, frame.toolTop.height());
    frame.statusBar.setGeometry(0, frame.surface.height() - frame.statusBar.height(), width, frame.statusBar.height());
}

void LayoutPageFrame(const WindowFrame& frame) {
    const auto at = [](const QWidget& control) { return geometryTwips(control); };
    const double innerWidth = platform::gui::pixelsToTwipsX(frame.surface.width());
    const double innerHeight = platform::gui::pixelsToTwipsY(frame.surface.height());
    ZbtoolBar& toolTop = frame.toolTop;
    ZbtoolBar& toolLeft = frame.toolLeft;
    ZbtoolBar& toolRight = frame.toolRight;
    const ZbTabStrip& tabs = frame.tabStrip;
    const ZbstatusBar& status = frame.statusBar;
    // The corners are stored clockwise from the top left.
    CornerPicture& topLeft = *frame.corners[0];
    CornerPicture& topRight = *frame.corners[1];
    CornerPicture& bottomRight = *frame.corners[2];
    CornerPicture& bottomLeft = *frame.corners[3];

    place(toolLeft, {0, at(toolTop).height + at(tabs).height, at(toolLeft).width,
                     innerHeight - at(tabs).height - at(toolTop).height - at(status).height});
    // Takes top and height from the left bar, which must therefore be placed first.
    place(toolRight, {innerWidth - at(toolRight).width, at(toolLeft).top, at(toolRight).width, at(toolLeft).height});
    placeAt(topLeft, at(toolLeft).width, at(toolLeft).top);
    placeAt(topRight, at(toolRight).left - at(topRight).width, at(topLeft).top);
    placeAt(bottomRight, at(topRight).left, innerHeight - at(bottomRight).height - at(status).height);
    placeAt(bottomLeft, at(topLeft).left, at(bottomRight).top);

    // Last, since PlacePage measures from the bars and corners. A hidden page keeps its old
    // geometry until PlacePage is called for it.
    for (modMain::DocumentPage* page : frame.pages)
        if (QWidget& widget = page->PageWidget(); !widget.isHidden())
            PlacePage(frame, widget);
}

void PlacePage(const WindowFrame& frame, QWidget& page) {
    const auto at = [](const QWidget& control) { return geometryTwips(control); };
    const CornerPicture& topLeft = *frame.corners[0];
    const double marginX = platform::gui::pixelsToTwipsX(6);
    const double marginY = platform::gui::pixelsToTwipsY(6);
    // In pixels, a left bar 40 wide and a right bar starting at 760 give a page from 46, 760 - 0 -
    // 40 - 12 = 708 wide, which ends at 754.
    place(page, {at(topLeft).left + marginX, at(topLeft).top + marginY,
                 at(frame.toolRight).left - at(frame.toolLeft).left - at(frame.toolLeft).width - 2 * marginX,
                 at(frame.toolLeft).height - 2 * marginY});
}
