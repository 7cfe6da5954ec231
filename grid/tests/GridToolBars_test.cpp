// The design page on the window's shared tool bars: what it programs each
// time it is shown, and the left bar's states following the design while the
// page is shown, and only then.
#include "core/ui/MainWindowRoles.h"
#include "core/ui/tests/FakeToolBar.h"
#include "grid/GridToolBars.h"
#include "grid/model/tests/GridDesignFixture.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using namespace gridcolors;

namespace {

struct FakeToolBars : modMain::MainWindowToolBars {
    modMain::ToolBar& ToolTop() override { return top; }
    modMain::ToolBar& ToolLeft() override { return left; }
    modMain::ToolBar& ToolRight() override { return right; }
    FakeToolBar top;
    FakeToolBar left;
    FakeToolBar right;
};

std::vector<std::string> toolTips(const std::vector<FakeToolBar::Button>& buttons) {
    std::vector<std::string> tips;
    for (const FakeToolBar::Button& button : buttons)
        tips.push_back(button.separator ? "|" : button.toolTip);
    return tips;
}

// The recorder's tool pictures are n pixels wide for picture n.
std::vector<int> pictureWidths(const FakeToolBar& bar) {
    std::vector<int> widths;
    for (const FakeToolBar::Button& button : bar.buttons)
        widths.push_back(button.picture.widthPixels());
    return widths;
}

// The model with the bars wired as the page wires them.
class GridToolBarsTest : public GridDesignTest {
protected:
    GridToolBarsTest() {
        fakes.whenToolStatesChange = [this] { toolBars.ShowStates(model().ToolStates()); };
    }
    // The page is shown (Initialize).
    void showPage() {
        toolBars.Program(model().ToolStates());
        model().Initialize();
    }
    // Another page is shown and programs the left bar for itself.
    void otherPageTakesTheBars() {
        toolBars.PageHidden();
        bars.left.setButtons(3);
        bars.left.calls.clear();
    }
    bool leftDisabled(int16_t button) { return bars.left.ButtonDisabled(button); }

    FakeToolBars bars;
    GridToolBars toolBars{bars, fakes};
};

} // namespace

TEST_F(GridToolBarsTest, ShowingThePageProgramsTheThreeBarsTheSameEveryTime) {
    showPage();
    EXPECT_THAT(toolTips(bars.top.buttons),
                ElementsAre("Open design...", "Save design...", "Print", "|", "Send to", "New design", "Palette", "|",
                            "Copy", "Paste", "|", "Wondras!"));
    EXPECT_THAT(pictureWidths(bars.top), ElementsAre(1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 0, 9));
    EXPECT_THAT(toolTips(bars.left.buttons),
                ElementsAre("|", "Pen", "Line", "Box", "Round", "|", "Text", "Dings", "Symmetry", "Roll", "Gradient",
                            "|", "Undo", "Redo", "|", "Show/Hide grid"));
    EXPECT_THAT(pictureWidths(bars.left), ElementsAre(0, 1, 2, 3, 4, 0, 5, 6, 7, 8, 9, 0, 10, 11, 0, 12));
    EXPECT_THAT(bars.right.calls, ElementsAre("Buttons 0"));
    EXPECT_EQ(bars.top.calls.front(), "Visible false");
    EXPECT_EQ(bars.top.calls.back(), "Visible true");
    EXPECT_FALSE(leftDisabled(GridDesign::TextTool));
    EXPECT_FALSE(leftDisabled(GridDesign::DingsTool));
    EXPECT_TRUE(leftDisabled(GridDesign::UndoButton));
    EXPECT_TRUE(leftDisabled(GridDesign::RedoButton));

    const std::vector<FakeToolBar::Button> leftBefore = bars.left.buttons;
    showPage();
    EXPECT_EQ(toolTips(bars.left.buttons), toolTips(leftBefore));
    for (size_t i = 0; i < leftBefore.size(); ++i)
        EXPECT_EQ(bars.left.buttons[i].disabled, leftBefore[i].disabled) << i;
}

TEST_F(GridToolBarsTest, TextAndDingsNeedEightByEightAlsoWhenTheBarIsProgrammedAgain) {
    showPage();
    const struct {
        int16_t width, height;
        bool disabled;
    } cases[] = {{7, 20, true}, {20, 7, true}, {8, 8, false}, {150, 150, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        blank(c.width, c.height);
        EXPECT_EQ(leftDisabled(GridDesign::TextTool), c.disabled);
        EXPECT_EQ(leftDisabled(GridDesign::DingsTool), c.disabled);
        // Another page takes the bar; showing this page again restores the rule.
        otherPageTakesTheBars();
        bars.left.setButtons(16);
        showPage();
        EXPECT_EQ(leftDisabled(GridDesign::TextTool), c.disabled);
        EXPECT_EQ(leftDisabled(GridDesign::DingsTool), c.disabled);
    }
}

TEST_F(GridToolBarsTest, UndoAndRedoFollowTheHistory) {
    showPage();
    model().SetColor(Red);
    // A pen stroke enables Undo at once, and tells the bar once, not at
    // every cell it passes.
    bars.left.calls.clear();
    press(5, 5);
    drag(6, 5);
    drag(7, 5);
    release(7, 5);
    EXPECT_FALSE(leftDisabled(GridDesign::UndoButton));
    EXPECT_THAT(bars.left.calls,
                ElementsAre("Disabled 6 false", "Disabled 7 false", "Disabled 12 false", "Disabled 13 true"));

    model().ToolLeftSelect(GridDesign::LineTool);
    stroke(0, 0, 3, 0);
    EXPECT_FALSE(leftDisabled(GridDesign::UndoButton));
    EXPECT_TRUE(leftDisabled(GridDesign::RedoButton));
    model().ToolLeftSelect(GridDesign::UndoButton);
    EXPECT_FALSE(leftDisabled(GridDesign::UndoButton)); // the pen stroke is still to undo
    EXPECT_FALSE(leftDisabled(GridDesign::RedoButton));
    model().StepThruHistory(0);
    EXPECT_TRUE(leftDisabled(GridDesign::UndoButton));
    EXPECT_FALSE(leftDisabled(GridDesign::RedoButton));
}

TEST_F(GridToolBarsTest, AHiddenPageKeepsItsUndoStateOffTheSharedBar) {
    showPage();
    model().SetColor(Red);
    model().ToolLeftSelect(GridDesign::LineTool);
    stroke(0, 0, 3, 0);
    model().ToolLeftSelect(GridDesign::BoxTool);
    stroke(0, 2, 1, 3);
    model().ToolLeftSelect(GridDesign::UndoButton);
    otherPageTakesTheBars();

    // Designs sent here while hidden (the Edit menu's undo, a loaded pattern)
    // change the page's state but leave the bar alone.
    model().StepThruHistory(0);
    EXPECT_FALSE(model().CanUndo());
    EXPECT_TRUE(model().CanRedo());
    load("Width=7\r\nHeight=7\r\nRow1=red");
    EXPECT_FALSE(model().CanRedo());
    EXPECT_TRUE(bars.left.calls.empty());

    bars.left.setButtons(16);
    showPage();
    EXPECT_TRUE(leftDisabled(GridDesign::TextTool));
    EXPECT_TRUE(leftDisabled(GridDesign::UndoButton));
    EXPECT_TRUE(leftDisabled(GridDesign::RedoButton));
}

TEST_F(GridToolBarsTest, StrokesNotYetRecordedKeepUndoEnabledWhenThePageIsShownAgain) {
    showPage();
    model().SetColor(Red);
    model().ToolLeftSelect(GridDesign::LineTool);
    stroke(0, 0, 3, 0);
    model().ToolLeftSelect(GridDesign::UndoButton);
    model().ToolLeftSelect(GridDesign::PenTool);
    dab(5, 5);
    otherPageTakesTheBars();
    bars.left.setButtons(16);
    showPage();
    EXPECT_FALSE(leftDisabled(GridDesign::UndoButton));
}

TEST_F(GridToolBarsTest, ABarWithoutTheButtonsNeverStopsTheDesign) {
    showPage();
    bars.left.setButtons(3);
    blank(7, 7);
    model().ToolLeftSelect(GridDesign::LineTool);
    stroke(0, 0, 3, 0);
    EXPECT_EQ(model().FrameCaption(), "Your design (7x7)");
    EXPECT_TRUE(model().CanUndo());
}
