// Unsaved changes: what marks the design changed, what clears it, and the
// question before a changed design is replaced.
#include "grid/model/tests/GridDesignFixture.h"
#include "testsupport/ImageBytes.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using namespace gridcolors;

TEST_F(GridDesignTest, EveryChangeOfTheCellsMarksTheDesignChanged) {
    // The pen cases have to come first, since they rely on the pen being the tool at the start and
    // later cases choose others that stay chosen.
    const struct {
        const char* name;
        std::function<void()> change;
        bool changed;
    } cases[] = {
        {"a pen stroke", [&] { dab(1, 1); }, true},
        {"a pen stroke on a cell of its colour", [&] { dab(1, 1); }, false},
        {"a line",
         [&] {
             model().ToolLeftSelect(GridDesign::LineTool);
             stroke(0, 0, 3, 0);
         },
         true},
        {"a round",
         [&] {
             model().ToolLeftSelect(GridDesign::RoundTool);
             stroke(0, 0, 3, 3);
         },
         true},
        {"a picture written (stamps and dialogs write theirs so)",
         [&] {
             // This case and the refused one make the same call with the same picture. What
             // differs is the reply: image bytes let the picture be written, an error text leaves
             // the design and its mark as they were.
             recorder->otherwise = testsupport::imageBytes("PNG", 8, 8, Qt::blue);
             model().SetWorkpicture(platform::gui::Picture(testsupport::solidImage(8, 8, Qt::blue)));
         },
         true},
        {"a picture refused",
         [&] {
             recorder->otherwise = "|_error_|no";
             model().SetWorkpicture(platform::gui::Picture(testsupport::solidImage(8, 8, Qt::blue)));
         },
         false},
        {"choosing a tool", [&] { model().ToolLeftSelect(GridDesign::BoxTool); }, false},
    };
    shown();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cases that should change nothing start from a red design, so that the red pen meets its
        // own colour. The others start from white, where red shows.
        blank(8, 8, c.changed ? White : Red);
        model().SetColor(Red);
        // Holds the starting point fixed: a new design is unchanged, and choosing a colour does
        // not count as a change.
        ASSERT_FALSE(model().Dirty());
        c.change();
        EXPECT_EQ(model().Dirty(), c.changed);
    }

    // A step through the history changes the design too.
    blank(8, 8);
    model().ToolLeftSelect(GridDesign::LineTool);
    // A line is stored in the history at its release, which gives the step below a snapshot to go
    // back to.
    stroke(0, 0, 3, 0);
    model().MarkSaved();
    // Going back moves the cells away from what was saved, so the mark returns although nothing
    // was drawn.
    model().StepThruHistory(0);
    EXPECT_TRUE(model().Dirty());
    model().MarkSaved();
    model().StepThruHistory(0); // at the first snapshot: nothing moves
    EXPECT_FALSE(model().Dirty());
}

TEST_F(GridDesignTest, OpeningMakingOrSavingADesignLeavesItUnchanged) {
    shown();
    EXPECT_FALSE(model().Dirty()); // the first design
    const struct {
        const char* name;
        std::function<void()> clear;
    } cases[] = {
        {"saved", [&] { model().MarkSaved(); }},
        {"opened", [&] { load("Width=2\r\nHeight=1\r\nRow1=red,blue"); }},
        {"made new", [&] { blank(4, 4); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Flips the lowest bit of each colour part, which gives a colour other than the cell's
        // whatever that is. The dab is then sure to change something.
        model().SetColor(model().Design().point(0, 0) ^ 0x010101);
        dab(0, 0);
        // Without a changed design here the check after clear() would pass for nothing.
        ASSERT_TRUE(model().Dirty());
        c.clear();
        EXPECT_FALSE(model().Dirty());
    }
}

TEST_F(GridDesignTest, AChangedDesignIsReplacedOnlyWhenTheQuestionLetsIt) {
    // All three ways lead to a design of 3 x 2, so one set of checks below serves them all.
    const struct {
        const char* name;
        bool throughDialog;
        std::function<bool()> replace;
    } ways[] = {
        {"pattern", false, [&] { return model().SetPattern("Width=3\r\nHeight=2\r\nRow1=blue"); }},
        {"new grid of a size", false,
         [&] {
             int16_t width = 3, height = 2;
             int32_t color = Blue;
             return model().CreateNewGrid(width, height, color);
         }},
        {"new grid from the dialog", true,
         [&] {
             fakes.newGridAnswer = RecordingGridServices::NewGridAnswer{3, 2, Blue};
             return model().CreateNewGrid();
         }},
    };
    shown();
    for (const auto& way : ways)
        for (const bool answer : {false, true}) {
            SCOPED_TRACE(std::string(way.name) + (answer ? " let" : " kept"));
            blank(8, 8);
            model().SetColor(Red);
            dab(2, 2);
            fakes.mayReplaceAnswer = answer;
            fakes.calls.clear();
            // The caller learns from the result whether the design was replaced, which here is
            // just the answer to the question.
            EXPECT_EQ(way.replace(), answer);
            // Asked once and not a second time after the dialog has given its sizes.
            EXPECT_EQ(fakes.callsStartingWith("MayReplaceDesign").size(), 1u);
            // Asked before the "New grid" dialog, which a kept design never
            // sees.
            EXPECT_EQ(fakes.callsStartingWith("NewGridDialog").size(), answer && way.throughDialog ? 1u : 0u);
            EXPECT_EQ(model().GridWidth(), answer ? 3 : 8);
            EXPECT_EQ(model().Dirty(), !answer);
            // Row 2 lies below a design of two rows, so red at 2, 2 means that the old design is
            // still in place.
            EXPECT_EQ(model().Design().point(2, 2) == Red, !answer);
        }

    // An unchanged design goes without a question; a text that holds no
    // design is refused before any.
    blank(8, 8);
    fakes.calls.clear();
    load("Width=3\r\nHeight=2\r\nRow1=blue");
    EXPECT_TRUE(fakes.callsStartingWith("MayReplaceDesign").empty());
    // Makes the design changed, so that a question would be due. The single call expected below
    // shows that the text is checked first.
    dab(0, 0);
    fakes.calls.clear();
    EXPECT_FALSE(model().SetPattern("Width=0\r\nHeight=2"));
    EXPECT_THAT(fakes.calls, ElementsAre("ReportError 30"));
}

TEST_F(GridDesignTest, AFailedOpenLeavesTheHistoryAsItWas) {
    shown();
    // A design with lines of its own (as art work keeps its effects), then
    // the top bar's Open, whose file is no design.
    load("Width=8\r\nHeight=8\r\nRow1=red\r\nEffect=Blur");
    // Opening may store a snapshot before it raises its event, but this design has not changed
    // since it was loaded, so the count has to stay at 1.
    model().RunTopCommand(GridDesign::TopCommand::OpenDesign);
    // 400 is beyond the 150 cells a side may have, so the text is refused.
    EXPECT_FALSE(model().SetPattern("Width=400\r\nHeight=8"));
    EXPECT_EQ(model().History().count(), 1u);
    EXPECT_FALSE(model().CanUndo());
    // Lines that do not belong to the grid outlive the refused text. They are kept with a line
    // end, even where the loaded text ended without one.
    EXPECT_EQ(model().KeptLines(), "Effect=Blur\r\n");
}
