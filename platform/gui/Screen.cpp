#include "platform/gui/Screen.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <limits>

namespace platform::gui {

namespace {

int fixedTwips = 0;
std::optional<ScreenMetrics> fixedMetrics;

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

// Converting a double outside int's range to int is undefined; a place read
// from a file can be anywhere.
int wholePixels(double pixels) {
    if (std::isnan(pixels))
        return 0;
    const double rounded = std::nearbyint(pixels);
    return static_cast<int>(
        std::clamp(rounded, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

} // namespace

ScreenMetrics screenMetrics() {
    if (fixedMetrics)
        return *fixedMetrics;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    return {screen->size().width(), screen->size().height(), screen->depth()};
}

void setScreenMetrics(std::optional<ScreenMetrics> metrics) { fixedMetrics = metrics; }

double screenWidthTwips() { return static_cast<double>(screenMetrics().widthPixels) * twipsPerPixelX(); }
double screenHeightTwips() { return static_cast<double>(screenMetrics().heightPixels) * twipsPerPixelY(); }

int twipsPerPixelX() { return screenTwips(true); }
int twipsPerPixelY() { return screenTwips(false); }
void setTwipsPerPixel(int twips) { fixedTwips = twips; }
int64_t pixelsToTwipsX(int64_t pixels) { return pixels * twipsPerPixelX(); }
int64_t pixelsToTwipsY(int64_t pixels) { return pixels * twipsPerPixelY(); }
int twipsToPixelsX(double twips) { return wholePixels(twips / twipsPerPixelX()); }
int twipsToPixelsY(double twips) { return wholePixels(twips / twipsPerPixelY()); }

} // namespace platform::gui
