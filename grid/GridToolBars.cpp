/*
 * Lays out the three shared tool bars for the design page and turns a press on the top bar back
 * into a command. One table serves both directions for the top bar: Program builds the buttons
 * from it and TopCommandOf searches it, so a button's place and its command cannot drift apart.
 * The left bar's buttons are numbered by the GridDesign constants instead. ShowStates does nothing
 * until Program has set shown_.
 */
#include "grid/GridToolBars.h"

#include "core/ui/MainWindowRoles.h"
#include "grid/model/GridDesign.h"
#include "platform/RunTimeError.h"

#include <utility>

using modMain::ProgramToolBar;

namespace {

// The top bar's buttons: where each sits, its picture, its tip and the
// command it runs. The gaps (3, 7 and 10) hold no button.
struct TopButton {
    int16_t index;
    int16_t picture;
    const char* toolTip;
    GridDesign::TopCommand command;
};
using Command = GridDesign::TopCommand;
constexpr TopButton TopButtons[] = {
    {0, 1, "Open design...", Command::OpenDesign}, {1, 2, "Save design...", Command::SaveDesign},
    {2, 3, "Print", Command::Print},               {4, 4, "Send to", Command::SendTo},
    {5, 5, "New design", Command::NewDesign},      {6, 6, "Palette", Command::Palette},
    {8, 7, "Copy", Command::Copy},                 {9, 8, "Paste", Command::Paste},
    {11, 9, "Wondras!", Command::Wondras},
};

} // namespace

// The number is a place on the bar, not a row of the table: 8 gives Copy, the seventh entry, while
// 7 is a gap, matches no entry and gives nullopt.
std::optional<GridDesign::TopCommand> GridToolBars::TopCommandOf(int32_t button) {
    for (const TopButton& place : TopButtons)
        if (place.index == button)
            return place.command;
    return std::nullopt;
}

GridToolBars::GridToolBars(modMain::MainWindowToolBars& bars, const GridToolPictures& pictures)
    : bars_(bars), pictures_(pictures) {}

void GridToolBars::Program(const GridToolStates& states) {
    // Must come before ShowStates below, which returns at once while the flag is false.
    shown_ = true;
    const auto top = [this](int16_t number) { return pictures_.TopBarPicture(number); };
    const auto left = [this](int16_t number) { return pictures_.LeftBarPicture(number); };
    std::vector<modMain::ToolBarButton> topButtons;
    for (const TopButton& button : TopButtons)
        topButtons.push_back({button.index, top(button.picture), button.toolTip});
    // Nine table entries and three gaps fill the 12 places, so a button added to the table needs
    // the count or the gap list changed with it.
    ProgramToolBar(bars_.ToolTop(), 12, {3, 7, 10}, topButtons);
    ProgramToolBar(bars_.ToolLeft(), 16, {0, 5, 11, 14},
                   {{GridDesign::PenTool, left(1), "Pen"},
                    {GridDesign::LineTool, left(2), "Line"},
                    {GridDesign::BoxTool, left(3), "Box"},
                    {GridDesign::RoundTool, left(4), "Round"},
                    {GridDesign::TextTool, left(5), "Text"},
                    {GridDesign::DingsTool, left(6), "Dings"},
                    {GridDesign::SymmetryTool, left(7), "Symmetry"},
                    {GridDesign::RollTool, left(8), "Roll"},
                    {GridDesign::GradientTool, left(9), "Gradient"},
                    {GridDesign::UndoButton, left(10), "Undo"},
                    {GridDesign::RedoButton, left(11), "Redo"},
                    {GridDesign::ShowGridButton, left(12), "Show/Hide grid"}});
    bars_.ToolRight().setButtons(0);
    // The bar was rebuilt: every state is set again, not only those that
    // change later.
    ShowStates(states);
}

void GridToolBars::ShowStates(const GridToolStates& states) {
    if (!shown_)
        return;
    // Both stamp tools follow one flag. The pairs say "enabled", the bar takes "disabled", hence
    // the negation in the loop.
    const std::pair<int32_t, bool> enabled[] = {{GridDesign::TextTool, states.stampTools},
                                                {GridDesign::DingsTool, states.stampTools},
                                                {GridDesign::UndoButton, states.undo},
                                                {GridDesign::RedoButton, states.redo}};
    modMain::ToolBar& bar = bars_.ToolLeft();
    for (const auto& [button, on] : enabled) {
        // The try stands inside the loop so that a button the bar refuses does not keep the later
        // ones from being set.
        try {
            bar.setButtonDisabled(static_cast<int16_t>(button), !on);
        } catch (const RunTimeError&) {
        }
    }
}
