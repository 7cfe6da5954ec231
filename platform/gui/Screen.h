#pragma once

namespace platform::gui {

// Twips (1/1440 inch) per screen pixel, from the primary screen's logical
// dpi: 15 at 96 dpi. Control geometry that the program keeps in twips is
// converted to pixels only at the widget boundary, through these.
int twipsPerPixelX();
int twipsPerPixelY();

// Fixes both factors (tests use 15); 0 goes back to the screen's values.
void setTwipsPerPixel(int twips);

int pixelsToTwipsX(int pixels);
int pixelsToTwipsY(int pixels);
// Twips to whole pixels, rounded half to even.
int twipsToPixelsX(double twips);
int twipsToPixelsY(double twips);

} // namespace platform::gui
