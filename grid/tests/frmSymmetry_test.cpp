// The symmetry and roll dialogs on a design that is only its picture: steps
// through the pad, the preview, the diagonal rule, Reset, OK and the ways of
// leaving without a change.
#include "grid/frmSymmetry.h"

#include "grid/DirectionPad.h"
#include "grid/tests/DrawingDialogTestSupport.h"
#include "testsupport/NamedControl.h"
#include "imaging/picturebox/ZbpictureBoxParts.h"
#include "platform/gui/Screen.h"

#include <QPushButton>
#include <QTest>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using testsupport::named;
using testsupport::namedArray;

using testing::ElementsAre;
using Rows = std::vector<std::string>;

namespace {

// Builds either dialog, since both are frmSymmetry with a different Step, and reaches the
// direction buttons through the pad.
class StepDialogTest : public testing::Test {
protected:
    StepDialogTest() { platform::gui::setTwipsPerPixel(15); }
    ~StepDialogTest() override { platform::gui::setTwipsPerPixel(0); }

    std::unique_ptr<frmSymmetry> open(frmSymmetry::Step step, FakeDesign& design) {
        // The dialog takes the size apart from the design, so both are read from the same object
        // here to agree.
        auto dialog = std::make_unique<frmSymmetry>(step, design, design.GridWidth(), design.GridHeight());
        dialog->show();
        return dialog;
    }
    static void click(frmSymmetry& dialog, PadDirection direction) {
        named<DirectionPad>(dialog, "padDirection")->button(direction)->click();
    }
    // Gives one flag for each button in the order of the control array, so a whole pattern can be
    // compared at once.
    static std::vector<bool> enabledButtons(const frmSymmetry& dialog) {
        std::vector<bool> enabled;
        for (QPushButton* button : namedArray<QPushButton>(dialog, "cmdDirection"))
            enabled.push_back(button->isEnabled());
        return enabled;
    }
};

// Each cell has its own letter, so any move can be followed. The odd width has a middle column
// that stays in place, and the even height has no middle row.
const Rows Design5x4{"abcde", "fghij", "klmno", "pqrst"};

TEST_F(StepDialogTest, MirrorStepsAddUpResetGoesBackAndOKWritesTheWorkingCopy) {
    FakeDesign design(letterCells(Design5x4));
    auto dialog = open(frmSymmetry::Step::Mirror, design);
    EXPECT_EQ(dialog->windowTitle(), "Symmetry Wondra!");
    EXPECT_TRUE(named<QPushButton>(*dialog, "cndReset")->isDefault());
    EXPECT_EQ(named<QPushButton>(*dialog, "cndReset")->toolTip(), "Start over again");

    // The button names the side that is overwritten. Right copies the left half over, turning
    // abcde into abcba; Bottom then copies the two upper rows down in reverse order, on top of the
    // first step.
    click(*dialog, PadDirection::Right);
    click(*dialog, PadDirection::Bottom);
    EXPECT_THAT(letterRows(dialog->WorkingCopy()), ElementsAre("abcba", "fghgf", "fghgf", "abcba"));
    // Steps change only the working copy; the design is written on OK.
    EXPECT_TRUE(design.writes.empty());

    named<QPushButton>(*dialog, "cndReset")->click();
    EXPECT_EQ(letterRows(dialog->WorkingCopy()), Design5x4);

    // After the reset, Left starts from the design again: the right half is mirrored over the
    // left, and abcde becomes edcde with no trace of the earlier steps.
    click(*dialog, PadDirection::Left);
    EXPECT_TRUE(named<QPushButton>(*dialog, "cmdOK")->isEnabled());
    named<QPushButton>(*dialog, "cmdOK")->click();
    ASSERT_EQ(design.writes.size(), 1u);
    EXPECT_THAT(letterRows(design.writes[0].image()), ElementsAre("edcde", "jihij", "onmno", "tsrst"));
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(StepDialogTest, EnterPressesReset) {
    FakeDesign design(letterCells(Design5x4));
    auto dialog = open(frmSymmetry::Step::Roll, design);
    click(*dialog, PadDirection::Top);
    // In a QDialog the Return key presses the default button. That is Reset here, so the roll is
    // undone and the dialog stays open instead of accepting.
    QTest::keyClick(dialog.get(), Qt::Key_Return);
    EXPECT_EQ(letterRows(dialog->WorkingCopy()), Design5x4);
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(StepDialogTest, CancelAndTheCloseBoxLeaveTheDesign) {
    const std::pair<const char*, std::function<void(frmSymmetry&)>> ways[] = {
        {"Cancel", [](frmSymmetry& dialog) { named<QPushButton>(dialog, "cmdCancel")->click(); }},
        {"close box", [](frmSymmetry& dialog) { dialog.close(); }},
    };
    for (const auto& [name, leave] : ways) {
        SCOPED_TRACE(name);
        FakeDesign design(letterCells(Design5x4));
        auto dialog = open(frmSymmetry::Step::Mirror, design);
        // Two steps are made first, so that leaving has a changed working copy to drop.
        click(*dialog, PadDirection::Top);
        click(*dialog, PadDirection::Right);
        leave(*dialog);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(dialog->result(), QDialog::Rejected);
        EXPECT_TRUE(design.writes.empty());
    }
}

// OK does not depend on a step having been made: the unchanged working copy is still written,
// exactly once.
TEST_F(StepDialogTest, OKWithoutAStepWritesTheSamePicture) {
    for (frmSymmetry::Step step : {frmSymmetry::Step::Mirror, frmSymmetry::Step::Roll}) {
        FakeDesign design(letterCells(Design5x4));
        auto dialog = open(step, design);
        named<QPushButton>(*dialog, "cmdOK")->click();
        ASSERT_EQ(design.writes.size(), 1u);
        EXPECT_EQ(letterRows(design.writes[0].image()), Design5x4);
    }
}

TEST_F(StepDialogTest, APictureTheDesignRefusesKeepsTheDialogAndItsSteps) {
    FakeDesign design(letterCells(Design5x4));
    // The fake still records a picture it refuses, so one write below means one attempt. The
    // dialog must stay open with the mirrored rows, so the user's steps are not lost.
    design.refuse = true;
    auto dialog = open(frmSymmetry::Step::Mirror, design);
    click(*dialog, PadDirection::Bottom);
    named<QPushButton>(*dialog, "cmdOK")->click();
    EXPECT_EQ(design.writes.size(), 1u);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_THAT(letterRows(dialog->WorkingCopy()), ElementsAre("abcde", "fghij", "fghij", "abcde"));
}

TEST_F(StepDialogTest, TheDiagonalsWorkOnSquareDesignsOfTheSymmetryDialogOnly) {
    // Mirroring across a diagonal swaps rows and columns, which fits only a square. A diagonal
    // roll is a shift in both directions and works on any shape.
    const struct {
        const char* name;
        frmSymmetry::Step step;
        int width, height;
        bool diagonals;
    } cases[] = {
        {"symmetry 8x6", frmSymmetry::Step::Mirror, 8, 6, false},
        {"symmetry 6x6", frmSymmetry::Step::Mirror, 6, 6, true},
        {"roll 8x6", frmSymmetry::Step::Roll, 8, 6, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeDesign design(QImage(c.width, c.height, QImage::Format_RGB32));
        auto dialog = open(c.step, design);
        // Clockwise from the top left: every other button is a diagonal.
        const std::vector<bool> expected{c.diagonals, true, c.diagonals, true, c.diagonals, true, c.diagonals, true};
        EXPECT_EQ(enabledButtons(*dialog), expected);
        // Steps must not change which buttons are enabled: the same step can be clicked again, and
        // the diagonal rule depends on the shape alone.
        click(*dialog, PadDirection::Top);
        click(*dialog, PadDirection::Left);
        EXPECT_EQ(enabledButtons(*dialog), expected);
        EXPECT_TRUE(named<QPushButton>(*dialog, "cmdOK")->isEnabled());
    }
}

TEST_F(StepDialogTest, ThePreviewIsTheWorkingCopyStretchedWithoutGridLines) {
    FakeDesign design(letterCells({"abcd", "efgh", "ijkl", "mnop"}));
    auto dialog = open(frmSymmetry::Step::Mirror, design);
    // Held as a reference, so the check after the click sees the repainted picture without
    // fetching it again.
    const platform::gui::DrawSurface& preview = dialog->Preview();
    ASSERT_EQ(preview.image().size(), QSize(401, 401)); // 100 pixels a cell
    EXPECT_EQ(named<imaging::PictureArea>(*dialog, "picTile")->size(), QSize(401, 401));
    const QImage& cells = dialog->WorkingCopy();
    EXPECT_EQ(preview.image().pixel(50, 50), cells.pixel(0, 0));
    EXPECT_EQ(preview.image().pixel(100, 50), cells.pixel(1, 0)); // where a grid line would be
    EXPECT_EQ(preview.image().pixel(399, 399), cells.pixel(3, 3));

    // Top mirrors the lower half upwards, so the first row becomes mnop and the first cell shows
    // m.
    click(*dialog, PadDirection::Top);
    EXPECT_EQ(preview.image().pixel(50, 50), letterCells({"m"}).pixel(0, 0));
}

TEST_F(StepDialogTest, TheRollDialogRollsTheWorkingCopy) {
    FakeDesign design(letterCells({"abc", "def"}));
    auto dialog = open(frmSymmetry::Step::Roll, design);
    EXPECT_EQ(dialog->windowTitle(), "Roll Wondra!");
    // The top right button rolls one row up and one column right. Up gives def, abc; right then
    // gives fde, cab, as the cells pushed out come back on the other side.
    click(*dialog, PadDirection::TopRight);
    EXPECT_THAT(letterRows(dialog->WorkingCopy()), ElementsAre("fde", "cab"));

    named<QPushButton>(*dialog, "cndReset")->click();
    // Three rolls to the right on three columns bring every cell back to its place.
    for (int i = 0; i < 3; ++i)
        click(*dialog, PadDirection::Right);
    EXPECT_THAT(letterRows(dialog->WorkingCopy()), ElementsAre("abc", "def"));
    // With two rows, one roll down swaps them.
    click(*dialog, PadDirection::Bottom);
    named<QPushButton>(*dialog, "cmdOK")->click();
    ASSERT_EQ(design.writes.size(), 1u);
    EXPECT_THAT(letterRows(design.writes[0].image()), ElementsAre("def", "abc"));
}

} // namespace
