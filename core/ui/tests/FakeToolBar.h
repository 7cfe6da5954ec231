/*
 * Keeps the programmed buttons in a vector that setButtons rebuilds from blank entries, so the
 * count has to be given before any picture, separator, tool tip or disabled state. Access to a
 * single button goes through at(), which raises error 340 for an index outside the vector. Count,
 * separator, disabled and visibility commands are also logged in calls, while pictures and tool
 * tips are only stored. Bar geometry and the current button are plain fields that a test sets
 * directly.
 */
#pragma once

#include "core/ui/ToolBar.h"
#include "platform/RunTimeError.h"

#include <string>
#include <vector>

// A tool bar for tests: keeps what a page programs, button by button, and
// records every command ("Buttons 9", "Separator 4 true", "Visible false").
class FakeToolBar : public modMain::ToolBar {
public:
    struct Button {
        platform::gui::Picture picture;
        bool separator = false;
        std::string toolTip;
        bool disabled = false;
    };

    int16_t Buttons() const override { return static_cast<int16_t>(buttons.size()); }
    // Starts over with blank buttons even when the count is unchanged, so earlier pictures, tips
    // and flags are lost. A negative count is logged as given and leaves no buttons.
    void setButtons(int16_t value) override {
        calls.push_back("Buttons " + std::to_string(value));
        buttons.assign(value > 0 ? static_cast<size_t>(value) : 0, Button{});
    }
    void setButtonPicture(int16_t Index, const platform::gui::Picture& picture) override {
        at(Index).picture = picture;
    }
    void setButtonSeparator(int16_t Index, bool value) override {
        calls.push_back("Separator " + std::to_string(Index) + (value ? " true" : " false"));
        if (value)
            at(Index).separator = true;
    }
    void setButtonToolTipText(int16_t Index, const std::string& text) override { at(Index).toolTip = text; }
    // at() is not const because the setters write through it; the cast lets this query share its
    // range check, and nothing is changed here.
    bool ButtonDisabled(int16_t Index) const override { return const_cast<FakeToolBar*>(this)->at(Index).disabled; }
    void setButtonDisabled(int16_t Index, bool value) override {
        // Logged before at() checks the index, so a command refused with error 340 still shows in
        // calls.
        calls.push_back("Disabled " + std::to_string(Index) + (value ? " true" : " false"));
        at(Index).disabled = value;
    }
    bool isBarVisible() const override { return visible; }
    void setBarVisible(bool value) override {
        calls.push_back(value ? "Visible true" : "Visible false");
        visible = value;
    }
    float ButtonTop() const override { return buttonTop; }
    float ButtonBottom() const override { return buttonTop + buttonHeight; }
    float ButtonLeft() const override { return buttonLeft; }
    float ButtonWidth() const override { return buttonWidth; }
    float ButtonHeight() const override { return buttonHeight; }
    int16_t CurrentButton() const override { return currentButton; }

    std::vector<Button> buttons;
    std::vector<std::string> calls;
    bool visible = true;
    float buttonTop = 0;
    float buttonLeft = 0;
    float buttonWidth = 0;
    float buttonHeight = 0;
    int16_t currentButton = -1;

private:
    // Indexes count from zero: with 9 buttons, 0 to 8 pass and 9 raises the error. The reference
    // is good only until the next setButtons, which replaces the elements.
    Button& at(int16_t Index) {
        if (Index < 0 || static_cast<size_t>(Index) >= buttons.size())
            throw RunTimeError(340, "Control array element '" + std::to_string(Index) + "' doesn't exist");
        return buttons[static_cast<size_t>(Index)];
    }
};
