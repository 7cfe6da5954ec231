#pragma once

#include <cstdint>
#include <optional>

namespace platform::gui {

// The primary screen as the program sees it: its size in pixels and its
// colour depth in bits per pixel (all 0 without a screen).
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

} // namespace platform::gui
