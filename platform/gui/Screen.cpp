#include "platform/gui/Screen.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace platform::gui {

namespace {

int fixedTwips = 0;

int fromDpi(double dpi) {
    if (dpi <= 0)
        return 15;
    return static_cast<int>(std::nearbyint(1440.0 / dpi));
}

int screenTwips(bool horizontal) {
    if (fixedTwips > 0)
        return fixedTwips;
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 15;
    return fromDpi(horizontal ? screen->logicalDotsPerInchX() : screen->logicalDotsPerInchY());
}

} // namespace

int twipsPerPixelX() { return screenTwips(true); }
int twipsPerPixelY() { return screenTwips(false); }
void setTwipsPerPixel(int twips) { fixedTwips = twips; }
int pixelsToTwipsX(int pixels) { return pixels * twipsPerPixelX(); }
int pixelsToTwipsY(int pixels) { return pixels * twipsPerPixelY(); }
int twipsToPixelsX(double twips) { return static_cast<int>(std::nearbyint(twips / twipsPerPixelX())); }
int twipsToPixelsY(double twips) { return static_cast<int>(std::nearbyint(twips / twipsPerPixelY())); }

} // namespace platform::gui
