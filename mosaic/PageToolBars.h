#pragma once

#include "core/ui/ToolBar.h"
#include "platform/gui/Picture.h"

#include <cstdint>
#include <initializer_list>

// How the Mosaic and Portfolio pages program the window's shared tool bars
// each time they are shown.
namespace mosaic {

// A button with a picture and a tool tip.
struct ToolButton {
    int16_t index;
    platform::gui::Picture picture;
    const char* toolTip;
};

// Hides the bar, gives it count buttons with these pictures, tool tips and
// separators, and shows it again.
void ProgramToolBar(modMain::ToolBar& bar, int16_t count, std::initializer_list<int16_t> separators,
                    std::initializer_list<ToolButton> buttons);

} // namespace mosaic
