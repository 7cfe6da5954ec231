#pragma once

#include "platform/gui/Picture.h"

#include <QSize>

// A control the gradient painter can paint: it takes a picture and tells the
// inner size a rendering must fill. The tool bar's and status bar's strips
// and the gradient dialog's preview are targets; so may be any widget that
// implements this beside QWidget.
class GradientTarget {
public:
    virtual ~GradientTarget() = default;

    // The inner width and height in pixels (the area a picture covers).
    virtual QSize GradientTargetSize() const = 0;
    // Shows the picture from the top-left corner at its own size and
    // repaints; the empty picture shows none.
    virtual void SetGradientPicture(const platform::gui::Picture& picture) = 0;
};
