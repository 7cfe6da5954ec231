#include "grid/GridToolBars.h"

#include "core/ui/MainWindowRoles.h"
#include "grid/model/GridDesign.h"
#include "platform/RunTimeError.h"

#include <utility>

using modMain::ProgramToolBar;

GridToolBars::GridToolBars(modMain::MainWindowToolBars& bars, const GridToolPictures& pictures)
    : bars_(bars), pictures_(pictures) {}

void GridToolBars::Program(const GridToolStates& states) {
    shown_ = true;
    const auto top = [this](int16_t number) { return pictures_.TopBarPicture(number); };
    const auto left = [this](int16_t number) { return pictures_.LeftBarPicture(number); };
    ProgramToolBar(bars_.ToolTop(), 12, {3, 7, 10},
                   {{0, top(1), "Open design..."},
                    {1, top(2), "Save design..."},
                    {2, top(3), "Print"},
                    {4, top(4), "Send to"},
                    {5, top(5), "New design"},
                    {6, top(6), "Palette"},
                    {8, top(7), "Copy"},
                    {9, top(8), "Paste"},
                    {11, top(9), "Wondras!"}});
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
    const std::pair<int32_t, bool> enabled[] = {{GridDesign::TextTool, states.stampTools},
                                                {GridDesign::DingsTool, states.stampTools},
                                                {GridDesign::UndoButton, states.undo},
                                                {GridDesign::RedoButton, states.redo}};
    modMain::ToolBar& bar = bars_.ToolLeft();
    for (const auto& [button, on] : enabled) {
        try {
            bar.setButtonDisabled(static_cast<int16_t>(button), !on);
        } catch (const RunTimeError&) {
        }
    }
}
