#pragma once

class QWidget;
struct WindowFrame;

// Stretches the tab strip and the top tool bar across the top of the client
// area and the status line across its bottom.
void AlignFrameBars(const WindowFrame& frame);

// Places the side bars between the top bar and the status line, the corners
// inside them, and every page that is not hidden 6 pixels inside the
// corners. A step that would give a control a negative size is skipped: the
// control keeps its place. Positions are in twips, as the forms were laid
// out.
void LayoutPageFrame(const WindowFrame& frame);

// Places the page where LayoutPageFrame places the pages shown, whether it
// is shown or not.
void PlacePage(const WindowFrame& frame, QWidget& page);
