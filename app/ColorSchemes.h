#pragma once

#include <cstdint>

class CornerPicture;
struct WindowFrame;

// Gives the bars and the status line the colour scheme (0 to 2; any other
// number leaves their colours as they are), then paints the rest of the
// frame in the top bar's colours (PaintFrameColors).
void SetFrameColorScheme(const WindowFrame& frame, int32_t scheme);

// Paints the frame in the top bar's colours: the client area and the pages'
// backs in its window colour, the corners in its bar colour on the window
// colour, the tab strip in its button colour, the drop-downs in its bar,
// button and border colours.
void PaintFrameColors(const WindowFrame& frame);

// Recolours a corner picture: its black pixels CornerColor, the rest
// BackColor.
void SetPanelCornerColor(CornerPicture& pic, int32_t CornerColor, int32_t BackColor);
