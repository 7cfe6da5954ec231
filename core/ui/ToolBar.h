#pragma once

#include "platform/gui/Picture.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace modMain {

// A tool bar as the pages program it: the main window's three shared bars
// (top, left, right) are handed to the current page, which sets their
// buttons for itself whenever it is shown. The maker's tool bar implements
// it; tests use a recording fake.
class ToolBar {
public:
    // The number of buttons; rebuilds the bar. 1 or less shows no button, so
    // a page that wants one button asks for two and makes button 0 a
    // separator.
    virtual int16_t Buttons() const = 0;
    virtual void setButtons(int16_t value) = 0;

    // Per button Index (from 0); an Index naming no button raises
    // RunTimeError 340.
    virtual void setButtonPicture(int16_t Index, const platform::gui::Picture& picture) = 0;
    virtual void setButtonSeparator(int16_t Index, bool value) = 0;
    virtual void setButtonToolTipText(int16_t Index, const std::string& text) = 0;
    virtual bool ButtonDisabled(int16_t Index) const = 0;
    virtual void setButtonDisabled(int16_t Index, bool value) = 0;

    // Pages hide a bar while they reprogram it.
    virtual bool isBarVisible() const = 0;
    virtual void setBarVisible(bool visible) = 0;

    // The button released last, in twips in the bar's own coordinates, set
    // before its click is raised; CurrentButton is its index (-1 before the
    // first release), set after the click was handled.
    virtual float ButtonTop() const = 0;
    virtual float ButtonBottom() const = 0;
    virtual float ButtonLeft() const = 0;
    virtual float ButtonWidth() const = 0;
    virtual float ButtonHeight() const = 0;
    virtual int16_t CurrentButton() const = 0;

protected:
    ~ToolBar() = default;
};

// A button a page puts on a bar: its picture and tool tip.
struct ToolBarButton {
    int16_t index;
    platform::gui::Picture picture;
    const char* toolTip;
};

// How a page programs a bar each time it is shown: hides it, gives it count
// buttons with these pictures, tool tips and separators, and shows it again.
void ProgramToolBar(ToolBar& bar, int16_t count, std::initializer_list<int16_t> separators,
                    const std::vector<ToolBarButton>& buttons);

} // namespace modMain
