/*
 * Sets up a tool bar in one pass while it is hidden.
 */
#include "core/ui/ToolBar.h"

namespace modMain {

void ProgramToolBar(ToolBar& bar, int16_t count, std::initializer_list<int16_t> separators,
                    const std::vector<ToolBarButton>& buttons) {
    bar.setBarVisible(false);
    // Must come before the loops: it rebuilds the bar, and an index naming no button raises
    // RunTimeError 340.
    bar.setButtons(count);
    for (const ToolBarButton& button : buttons) {
        bar.setButtonPicture(button.index, button.picture);
        bar.setButtonToolTipText(button.index, button.toolTip);
    }
    for (const int16_t separator : separators)
        bar.setButtonSeparator(separator, true);
    bar.setBarVisible(true);
}

} // namespace modMain
