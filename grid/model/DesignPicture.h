#pragma once

#include "platform/gui/Picture.h"

#include <cstdint>

// The design as the drawing dialogs see it: its size in cells and its
// picture, one pixel per cell. A dialog reads the picture when it opens and,
// when confirmed, writes its result back; it never reaches the page itself.
class DesignPicture {
public:
    virtual int16_t GridWidth() const = 0;
    virtual int16_t GridHeight() const = 0;
    virtual platform::gui::Picture Workpicture() const = 0;
    // Takes the picture as the design (resampled to its size); false, with
    // the design unchanged and the user told, when that fails.
    virtual bool SetWorkpicture(const platform::gui::Picture& picture) = 0;

protected:
    ~DesignPicture() = default;
};
