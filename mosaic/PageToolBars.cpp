/*
 * Sets up a tool bar while it is hidden; the button count goes first because the pictures, tips
 * and separators that follow address the buttons by index.
 */
#include "mosaic/PageToolBars.h"

namespace mosaic {

void ProgramToolBar(modMain::ToolBar& bar, int16_t count, std::initializer_list<int16_t> separators,
                    std::initializer_list<ToolButton> buttons) {
    bar.setBarVisible(false);
    bar.setButtons(count);
    for (const ToolButton& button : buttons) {
        bar.setButtonPicture(button.index, button.picture);
        bar.setButtonToolTipText(button.index, button.toolTip);
    }
    for (const int16_t separator : separators)
        bar.setButtonSeparator(separator, true);
    bar.setBarVisible(true);
}

} // namespace mosaic
