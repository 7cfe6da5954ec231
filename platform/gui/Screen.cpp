/*
 * Answers what the primary screen measures and converts between pixels and twips with its dpi.
 * Reads pass the thread check first, then take a fixed value if one is set, then ask Qt, and fall
 * back to defaults without a screen. The fixed values are plain globals without a lock, so they
 * rely on being set and read on one thread. TwipsPerPixel carries the two factors to other
 * threads, and its conversions touch none of this shared state.
 */
#include "platform/gui/Screen.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace platform::gui {

namespace {

int fixedTwips = 0;
std::optional<ScreenMetrics> fixedMetrics;

#ifdef NDEBUG
// Atomic because threads other than the one that sets it read it; relaxed order is enough, as it
// guards no other data.
std::atomic<bool> readsChecked = false;
#else
std::atomic<bool> readsChecked = true;
#endif

// A worker that reads the screen races the GUI thread (and, with the twips
// fixed, no test would see it otherwise): with the check on, it stops the
// process where the read is made.
void readOnGuiThread(const char* what) {
    if (!readsChecked.load(std::memory_order_relaxed))
        return;
    const QCoreApplication* application = QCoreApplication::instance();
    // Without an application object there is no GUI thread to compare with, so the read passes.
    if (application && QThread::currentThread() != application->thread()) {
        std::fprintf(stderr, "platform::gui::%s read off the GUI thread: hand the value to the work instead\n",
                     what);
        std::abort();
    }
}

int fromDpi(double dpi) {
    if (dpi <= 0)
        return 15;
    // 96 dpi gives 15, 120 dpi gives 12, and 192 dpi gives 7.5, which rounds to the even 8.
    return static_cast<int>(std::nearbyint(1440.0 / dpi));
}

int screenTwips(bool horizontal) {
    // Checked before the fixed value is returned, so a test with fixed twips still catches a
    // worker's read.
    readOnGuiThread(horizontal ? "twipsPerPixelX" : "twipsPerPixelY");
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
    // Both int bounds are exact as doubles, so the clamped value always fits the cast.
    return static_cast<int>(
        std::clamp(rounded, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

} // namespace

ScreenMetrics screenMetrics() {
    readOnGuiThread("screenMetrics");
    if (fixedMetrics)
        return *fixedMetrics;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    return {screen->size().width(), screen->size().height(), screen->depth()};
}

void setScreenMetrics(std::optional<ScreenMetrics> metrics) { fixedMetrics = metrics; }

// Widened to double before the product, which therefore cannot overflow int; 1920 pixels at 15
// give 28800.
double screenWidthTwips() { return static_cast<double>(screenMetrics().widthPixels) * twipsPerPixelX(); }
double screenHeightTwips() { return static_cast<double>(screenMetrics().heightPixels) * twipsPerPixelY(); }

int twipsPerPixelX() { return screenTwips(true); }
int twipsPerPixelY() { return screenTwips(false); }
void setTwipsPerPixel(int twips) { fixedTwips = twips; }
int64_t pixelsToTwipsX(int64_t pixels) { return pixels * twipsPerPixelX(); }
int64_t pixelsToTwipsY(int64_t pixels) { return pixels * twipsPerPixelY(); }
int twipsToPixelsX(double twips) { return wholePixels(twips / twipsPerPixelX()); }
int twipsToPixelsY(double twips) { return wholePixels(twips / twipsPerPixelY()); }

int TwipsPerPixel::twipsToPixelsX(double twips) const { return wholePixels(twips / x); }
int TwipsPerPixel::twipsToPixelsY(double twips) const { return wholePixels(twips / y); }

TwipsPerPixel screenTwipsPerPixel() { return {twipsPerPixelX(), twipsPerPixelY()}; }

void checkScreenReadsOnGuiThread(bool on) { readsChecked = on; }

} // namespace platform::gui
