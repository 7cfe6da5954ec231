#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

// The arithmetic of the picture box's layout, in twips, apart from any
// widget.
namespace imaging {

struct TwipsSize {
    double width = 0;
    double height = 0;
};

// The size a picture of width x height twips is drawn at in a box of
// maxWidth x maxHeight: scaled so that it fills the box along one side,
// small pictures enlarged. The longer side (the height for a square) is
// fitted first, then the result is reduced while it still overflows. A
// picture with one side 0 is drawn as a line along the box's side; nothing
// for a picture without width and height.
std::optional<TwipsSize> ScaledPictureSize(double width, double height, double maxWidth, double maxHeight);

// What the layout measures of the control and its parts.
struct PictureBoxMetrics {
    double frameBorder = 0;       // g: the frame's border width
    double pictureAreaBorder = 0; // the picture area's outer minus inner width
    double controlBorder = 0;     // the control's outer minus inner width
    int32_t lineHeight = 0;       // h: the height of a caption line
};

struct PictureBoxPlacement {
    double frameLeft = 0;
    double frameTop = 0;
    double frameWidth = 0;
    double frameHeight = 0;
    double pictureLeft = 0; // the picture area, centred in the box
    double pictureTop = 0;
    double outerWidth = 0; // the control's own size
    double outerHeight = 0;
};

struct PictureBoxContent {
    double innerLeft = 0; // the control's inner origin
    double innerTop = 0;
    double maxWidth = 0;
    double maxHeight = 0;
    double pictureAreaWidth = 0;
    double pictureAreaHeight = 0;
    bool showCaption = false;
    bool selectable = false;
    double checkboxHeight = 0;
};

// Where the frame and the picture area go and how large the control
// becomes: the box with a frame of four border widths around it and one
// more border width outside the frame; below it two caption lines (the
// height the caption box takes while it is edited) or, without a caption,
// the checkbox of a selectable control. p is the vertical twips per pixel.
PictureBoxPlacement PlacePictureBox(const PictureBoxContent& content, const PictureBoxMetrics& metrics, int p);

// The checkbox's left edge inside the control's inner width: by alignment
// 0 left, 1 right, 2 centred (where the centre allows for the side its box
// stands on); q is the horizontal twips per pixel.
double CheckboxLeft(int32_t alignment, int32_t captionAlignment, double innerWidth, double checkboxWidth, int q);

// The box size after a host gave the control a new outer size: the box
// grows and shrinks with the control, by the change from its last laid-out
// size, never below 0. Before the first layout the box keeps its size.
TwipsSize HostResizedBox(const TwipsSize& outer, const TwipsSize& lastLaidOut, const TwipsSize& box);

// The caption as it fits into room twips by width: whole when it fits (or
// room is not positive), else its longest beginning that fits with "..."
// after it, blanks before the "..." removed; "..." alone when not even that
// fits. Width is assumed to grow with the text, so the cut is found by
// bisection, within a beginning that is already too wide (WiderBeginning):
// a caption of millions of characters is measured only in short texts.
QString FitCaption(const QString& caption, double room, const std::function<double(const QString&)>& width);

} // namespace imaging
