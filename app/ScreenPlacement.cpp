/*
 * Places a top-level window inside its screen's available area. PlaceOnScreen creates the native
 * window, then hands the area, the window's inside and its frame to FitOnScreen, which works on
 * the outside rectangle and gives back the inside.
 */
#include "app/ScreenPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

QRect FitOnScreen(const QRect& available, const QRect& window, const QMargins& frame, bool centre) {
    QRect outside = window.marginsAdded(frame);
    outside.setSize(outside.size().boundedTo(available.size()));
    if (centre)
        outside.moveCenter(available.center());
    if (outside.right() > available.right())
        outside.moveRight(available.right());
    if (outside.bottom() > available.bottom())
        outside.moveBottom(available.bottom());
    // The size was bounded to the area first, so moving to one edge cannot push the opposite one
    // out. With an area 1920 wide from 0, a 5 pixel frame and a window 400 wide at 1800, the
    // outside moves from 1795 to 1510 and the inside lands at 1515.
    if (outside.left() < available.left())
        outside.moveLeft(available.left());
    if (outside.top() < available.top())
        outside.moveTop(available.top());
    return outside.marginsRemoved(frame);
}

namespace {

QMargins frameOf(const QWidget& window) {
    const QRect inside = window.geometry();
    const QRect outside = window.frameGeometry();
    const QMargins known(inside.left() - outside.left(), inside.top() - outside.top(), outside.right() - inside.right(),
                         outside.bottom() - inside.bottom());
    if (!known.isNull())
        return known;
    // All four differences are zero, so the style's widths stand in.
    const QStyle& style = *window.style();
    const int edge = style.pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &window);
    return {edge, style.pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window) + edge, edge, edge};
}

} // namespace

void PlaceOnScreen(QWidget& window, bool centre) {
    // Made now, the window's native window has its frame where the window
    // system tells it before the window shows.
    window.winId();
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    window.setGeometry(FitOnScreen(screen->availableGeometry(), window.geometry(), frameOf(window), centre));
}
