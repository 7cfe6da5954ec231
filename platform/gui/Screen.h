#pragma once

#include <cstdint>
#include <optional>

namespace platform::gui {

// The primary screen as the program sees it: its size in pixels and its
// colour depth in bits per pixel (all 0 without a screen).
//
// Only the GUI thread reads the screen. Work that runs on another thread (a
// job's worker) is handed the values it needs, read before it starts
// (TwipsPerPixel); with the check on (debug builds, and tests through
// checkScreenReadsOnGuiThread), a read from another thread while an
// application exists ends the process, naming the read.
struct ScreenMetrics {
    int widthPixels = 0;
    int heightPixels = 0;
    int depth = 0;
};

ScreenMetrics screenMetrics();
// Puts fixed metrics in place of the screen's (tests choose their screen);
// nullopt goes back to the screen.
void setScreenMetrics(std::optional<ScreenMetrics> metrics);

// The screen's size in twips, through the twips per pixel of each axis.
double screenWidthTwips();
double screenHeightTwips();

// Twips (1/1440 inch) per screen pixel, from the primary screen's logical
// dpi: 15 at 96 dpi. Control geometry that the program keeps in twips is
// converted to pixels only at the widget boundary, through these.
int twipsPerPixelX();
int twipsPerPixelY();

// Fixes both factors (tests use 15); 0 goes back to the screen's values.
void setTwipsPerPixel(int twips);

// Pixels to twips, in 64 bits: a pixel amount times the factor need not fit
// 32 bits.
int64_t pixelsToTwipsX(int64_t pixels);
int64_t pixelsToTwipsY(int64_t pixels);
// Twips to whole pixels, rounded half to even; amounts beyond the 32-bit
// range (or no number) end at its nearer bound (0 for no number).
int twipsToPixelsX(double twips);
int twipsToPixelsY(double twips);

// Both factors as one value, read from the screen on the GUI thread and
// handed to work that runs elsewhere; its conversions are those above.
struct TwipsPerPixel {
    int x = 15;
    int y = 15;

    int64_t pixelsToTwipsX(int64_t pixels) const { return pixels * x; }
    int64_t pixelsToTwipsY(int64_t pixels) const { return pixels * y; }
    int twipsToPixelsX(double twips) const;
    int twipsToPixelsY(double twips) const;
    bool operator==(const TwipsPerPixel&) const = default;
};
TwipsPerPixel screenTwipsPerPixel();

// Turns on (or off) the check that only the GUI thread reads the screen; on
// from the start in builds without NDEBUG.
void checkScreenReadsOnGuiThread(bool on);

} // namespace platform::gui
