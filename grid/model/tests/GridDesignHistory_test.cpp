// The undo history: when snapshots are taken, steps back and forward from the
// tool bar and from the Edit menu, and the Undo and Redo states.
#include "grid/model/tests/GridDesignFixture.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using namespace gridcolors;

namespace {

class GridHistoryTest : public GridDesignTest {
protected:
    // One user action by name: "line", "box" and "pen" draw in red (each on
    // cells of its own), "tool" chooses the box tool, "undo" and "redo" are
    // the left bar's buttons, "edit undo", "edit redo" and "edit 2" call
    // StepThruHistory directly as the Edit menu does.
    void act(const std::string& action) {
        if (action == "line") {
            model().ToolLeftSelect(GridDesign::LineTool);
            stroke(0, 0, 3, 0);
        } else if (action == "box") {
            model().ToolLeftSelect(GridDesign::BoxTool);
            stroke(0, 2, 1, 3);
        } else if (action == "pen") {
            model().ToolLeftSelect(GridDesign::PenTool);
            dab(5, 5);
            dab(6, 6);
        } else if (action == "tool") {
            model().ToolLeftSelect(GridDesign::BoxTool);
        } else if (action == "undo") {
            model().ToolLeftSelect(GridDesign::UndoButton);
        } else if (action == "redo") {
            model().ToolLeftSelect(GridDesign::RedoButton);
        } else if (action == "edit undo") {
            model().StepThruHistory(0);
        } else if (action == "edit redo") {
            model().StepThruHistory(1);
        } else if (action == "edit 2") {
            model().StepThruHistory(2);
        } else {
            FAIL() << "no action " << action;
        }
    }

    // Which figures the design shows, as "line+box+pen".
    std::string figures() {
        std::string shown;
        const auto add = [&](bool present, const char* name) {
            if (present)
                shown += (shown.empty() ? "" : "+") + std::string(name);
        };
        add(model().Design().point(0, 0) == Red, "line");
        add(model().Design().point(0, 2) == Red, "box");
        add(model().Design().point(5, 5) == Red, "pen");
        return shown;
    }
};

} // namespace

TEST_F(GridHistoryTest, SnapshotsStepsAndButtons) {
    const struct {
        std::vector<std::string> actions;
        std::vector<std::string> keys;
        size_t position;
        bool canUndo, canRedo;
        const char* figures;
    } cases[] = {
        {{}, {"00000001"}, 0, false, false, ""},
        {{"tool", "tool"}, {"00000001"}, 0, false, false, ""},
        {{"line"}, {"00000001", "00000002"}, 1, true, false, "line"},
        {{"line", "undo"}, {"00000001", "00000002"}, 0, false, true, ""},
        {{"line", "undo", "box"}, {"00000001", "00000003"}, 1, true, false, "box"},
        // Choosing a tool after an undo disables Redo; a further undo enables
        // it again and redo still reaches the later snapshots.
        {{"line", "box", "undo", "tool"}, {"00000001", "00000002", "00000003"}, 1, true, false, "line"},
        {{"line", "box", "undo", "tool", "undo"}, {"00000001", "00000002", "00000003"}, 0, false, true, ""},
        {{"line", "box", "undo", "tool", "undo", "redo", "redo"},
         {"00000001", "00000002", "00000003"},
         2,
         true,
         false,
         "line+box"},
        // Pen strokes are recorded by the Undo button before it steps back.
        {{"pen", "undo"}, {"00000001", "00000002"}, 0, false, true, ""},
        {{"pen", "undo", "redo"}, {"00000001", "00000002"}, 1, true, false, "pen"},
        // The Edit menu's undo records them too, so a redo brings them back.
        {{"line", "pen", "edit undo"}, {"00000001", "00000002", "00000003"}, 1, true, true, "line"},
        {{"line", "pen", "edit undo", "edit redo"}, {"00000001", "00000002", "00000003"}, 2, true, false, "line+pen"},
        {{"pen", "edit undo"}, {"00000001", "00000002"}, 0, false, true, ""},
        // Steps beyond either end do nothing to the design; an undo at the
        // first snapshot enables Undo.
        {{"line", "edit redo"}, {"00000001", "00000002"}, 1, true, false, "line"},
        {{"undo"}, {"00000001"}, 0, true, false, ""},
        {{"edit undo"}, {"00000001"}, 0, true, false, ""},
        {{"line", "edit 2"}, {"00000001", "00000002"}, 0, false, true, ""},
    };
    shown();
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.actions));
        blank(8, 8);
        model().SetColor(Red);
        for (const std::string& action : c.actions)
            act(action);
        EXPECT_EQ(model().History().keys(), c.keys);
        EXPECT_EQ(model().History().position(), c.position);
        EXPECT_EQ(model().CanUndo(), c.canUndo);
        EXPECT_EQ(model().CanRedo(), c.canRedo);
        EXPECT_EQ(fakes.toldStates.undo, c.canUndo);
        EXPECT_EQ(fakes.toldStates.redo, c.canRedo);
        EXPECT_EQ(figures(), c.figures);
    }
}

TEST_F(GridHistoryTest, AReplayedSnapshotShowsItsCellsWhateverTheGridLines) {
    shown();
    blank(8, 8);
    model().SetColor(Red);
    act("line");
    model().SetShowGrid(false);
    model().UpdateGrid();
    act("undo");
    EXPECT_THAT(cells(White), ::testing::Each(std::string(8, '#')));
    EXPECT_EQ(model().View().point(0, 0), White); // redrawn without lines
    act("redo");
    EXPECT_EQ(cells(Red)[0], "####....");
    EXPECT_EQ(model().View().point(0, 0), Red);
}

TEST_F(GridHistoryTest, TheFirstSnapshotOfALoadHoldsTheKeptLinesOfTheDesignLoaded) {
    shown();
    load("Width=2\r\nHeight=1\r\nRow1=red,blue\r\nSplatter=1");
    EXPECT_EQ(model().History().count(), 1u);
    EXPECT_EQ(model().History().current().keptLines, "Splatter=1\r\n");
    act("tool"); // nothing changed: nothing for Undo to do
    EXPECT_EQ(model().History().count(), 1u);
    EXPECT_FALSE(model().CanUndo());
}

TEST_F(GridHistoryTest, StrokesNotYetRecordedKeepUndoEnabledWhenThePageIsShownAgain) {
    shown();
    model().SetColor(Red);
    act("line");
    act("undo");
    act("pen");
    model().Initialize();
    EXPECT_TRUE(model().CanUndo());
    EXPECT_TRUE(model().ToolStates().undo);

    act("undo");
    EXPECT_EQ(figures(), "");
    act("redo");
    EXPECT_EQ(figures(), "pen");
}

TEST_F(GridHistoryTest, EveryChangeOfUndoOrRedoIsAnnouncedAndAStepThatChangesNeitherIsNot) {
    shown();
    blank(8, 8);
    model().SetColor(Red);
    std::pair<bool, bool> was{model().CanUndo(), model().CanRedo()};
    // A pen stroke announces Undo once, however many cells it paints; a step
    // back may announce its way through the states it passes.
    for (const char* action : {"pen", "pen", "line", "undo", "undo", "redo", "tool", "box", "edit undo", "edit redo",
                               "redo", "edit 2"}) {
        const int before = fakes.historyChanges;
        act(action);
        const std::pair<bool, bool> now{model().CanUndo(), model().CanRedo()};
        if (now != was)
            EXPECT_GE(fakes.historyChanges - before, 1) << action;
        else
            EXPECT_EQ(fakes.historyChanges, before) << action;
        was = now;
    }
}
