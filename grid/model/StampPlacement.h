#pragma once

#include <cstdint>

// Where the see-through preview of the text and symbols dialogs stands over
// the magnified design, in preview pixels from the design's top-left corner,
// and how the mouse and the arrow keys move it. Keys and drags share the one
// position, so a drag continues from where the keys left the preview. The
// position is not limited: the preview may stand partly or wholly off the
// design.
class StampPlacement {
public:
    double PreviewLeft() const { return previewLeft_; }
    double PreviewTop() const { return previewTop_; }
    bool Dragging() const { return dragging_; }

    // Back to the design's corner, no drag.
    void Reset();

    // X and Y are in the preview's own twips, Tpx and Tpy the screen's twips
    // per pixel. A press of any button starts a drag at that grab point.
    void MouseDown(float X, float Y, int Tpx, int Tpy);
    // Keeps the grab point under the pointer; true when a drag moved the
    // preview (false, nothing changed, when no drag runs).
    bool MouseMove(float X, float Y, int Tpx, int Tpy);
    void MouseUp();
    // The arrow keys (37 left, 38 up, 39 right, 40 down) move by one pixel,
    // by five with Shift, Ctrl or Alt (any non-zero Shift); true when the
    // key moved the preview.
    bool KeyDown(int16_t KeyCode, int16_t Shift);

private:
    bool dragging_ = false;
    double previewLeft_ = 0;
    double previewTop_ = 0;
    double dragStartX_ = 0;
    double dragStartY_ = 0;
};

// The design cell under a preview position (one axis): the position rounded
// to a whole pixel (halves to even), divided by the preview's cell size and
// truncated toward zero, so the pixels from 1 - cellSize to -1 still give
// cell 0.
int32_t StampCell(double previewPosition, int16_t previewCellSize);

// The font size range of the text and symbols dialogs, in points.
inline constexpr int16_t SmallestStampSize = 6;
inline constexpr int16_t LargestStampSize = 144;

// The largest font size for a design of the given cells: one and a half
// times its larger side, rounded halves to even, but never below the
// smallest size (a design of up to 3 cells a side would give less).
int16_t StampSizeMax(int16_t gridWidth, int16_t gridHeight);

// A font size as the size slider can show it: whole points (halves to even)
// within smallest to largest.
int16_t StampSizeInRange(double points, int16_t smallest, int16_t largest);
