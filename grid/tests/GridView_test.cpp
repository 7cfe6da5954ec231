// The design page's view driven by real mouse and focus events: every tool,
// the previews, the highlight, the pop-up menu and the undo history from the
// tool bar and from the Edit menu.
#include "grid/Palette.h"
#include "grid/tests/GridPageFixture.h"
#include "testsupport/GiveUp.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <gmock/gmock.h>

using ::testing::ElementsAre;
using namespace gridcolors;

namespace {

// The enabled state of the menu's items (those of its submenus too), by
// caption.
std::vector<std::string> itemsOf(const QMenu& menu) {
    // A submenu gets no entry of its own; its items carry its caption in front, as in "Send
    // to/Send to Mosaic". A disabled item ends in " (off)" and a separator is "-", so one exact
    // list checks order, grouping and state together.
    std::vector<std::string> items;
    for (const QAction* action : menu.actions()) {
        if (action->isSeparator())
            items.push_back("-");
        else if (action->menu())
            for (const std::string& item : itemsOf(*action->menu()))
                items.push_back(action->text().toStdString() + "/" + item);
        else
            items.push_back(action->text().toStdString() + (action->isEnabled() ? "" : " (off)"));
    }
    return items;
}

// Searches depth first and returns the first item with exactly this caption, or null. The caption
// is compared before the submenu is entered, so a submenu's own entry can be found too.
QAction* itemNamed(const QMenu& menu, const QString& caption) {
    for (QAction* action : menu.actions()) {
        if (action->text() == caption)
            return action;
        if (action->menu())
            if (QAction* found = itemNamed(*action->menu(), caption))
                return found;
    }
    return nullptr;
}

} // namespace

TEST_F(GridPageTest, EveryToolDrawsByRealMouseEvents) {
    shown(); // 8 x 8 cells of 62 pixels

    page().SetColor(Red);
    // No tool has been chosen yet, so this is the pen, which colours each cell that the pointer
    // passes.
    press(0, 0);
    moveTo(1, 0);
    moveTo(2, 0);
    release(2, 0);
    EXPECT_EQ(cells(Red)[0], "###.....");
    EXPECT_EQ(shownAt(at(1, 0)), rgb(Red));
    // The status counts from 1 and puts the column first: cell (2, 0) reads 3:1.
    EXPECT_EQ(window.statusText, "Grid position: 3:1");

    page().SetColor(Blue);
    page().ToolLeftSelect(GridDesign::LineTool);
    drag(0, 2, 4, 2);
    EXPECT_EQ(cells(Blue)[2], "#####...");

    page().SetColor(Green);
    page().ToolLeftSelect(GridDesign::BoxTool);
    // Dragged from bottom right to top left, to show that the corners may come in either order:
    // the box still covers columns and rows 5 to 7.
    drag(7, 7, 5, 5);
    EXPECT_EQ(cells(Green), std::vector<std::string>({"........", "........", "........", "........", "........",
                                                      ".....###", ".....###", ".....###"}));

    page().SetColor(Black);
    page().ToolLeftSelect(GridDesign::RoundTool);
    // The drag spans five by five cells, columns 0 to 4 and rows 3 to 7. The figure fills 1, 3, 5,
    // 3 and 1 cells of those rows.
    drag(0, 3, 4, 7);
    EXPECT_EQ(cells(Black), std::vector<std::string>({"........", "........", "........", "..#.....", ".###....",
                                                      "#####...", ".###....", "..#....."}));
    EXPECT_EQ(shownAt(at(2, 5)), rgb(Black));
    // The load, the strokes (recorded when the line was chosen), the line,
    // the box and the round.
    EXPECT_EQ(page().Design().History().count(), 5u);
    EXPECT_TRUE(page().CanUndo());
}

TEST_F(GridPageTest, ADragShowsItsPreviewOverTheViewUntilTheRelease) {
    shown();
    page().SetColor(Red);
    page().ToolLeftSelect(GridDesign::BoxTool);
    press(1, 1);
    moveTo(3, 2);
    // Inside the box from (1, 1) to (3, 2), while the next check looks just outside it. The colour
    // comes from the painted view; the design's own cells are read separately below.
    EXPECT_EQ(shownAt(at(2, 2)), rgb(Red));
    EXPECT_EQ(shownAt(at(4, 2)), rgb(LightSteelBlue));
    EXPECT_EQ(cells(Red), std::vector<std::string>(8, "........")); // nothing drawn yet
    release(3, 2);
    EXPECT_EQ(cells(Red)[2], ".###....");

    page().SetColor(Blue);
    page().ToolLeftSelect(GridDesign::LineTool);
    press(5, 5);
    moveTo(5, 7);
    // This cell lies between the two ends, so the preview has to show the whole line and not just
    // the cell under the pointer.
    EXPECT_EQ(shownAt(at(5, 6)), rgb(Blue));
    release(5, 7);
    EXPECT_EQ(cells(Blue)[6], ".....#..");
}

TEST_F(GridPageTest, TheHighlightFollowsThePointerAndGoesWithTheFocus) {
    shown();
    // A second control in the same window, there only to take the focus away from the view later.
    QLineEdit elsewhere(&page());
    elsewhere.show();
    page().activateWindow();
    // A control gets the focus only in an active window, and activation may take a while.
    // Everything below depends on it, so the test stops here if it does not come in time.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page(), testsupport::GiveUpMs));
    press(2, 2);
    release(2, 2);
    EXPECT_TRUE(view().hasFocus());
    moveTo(4, 3);
    // The top left pixel of cell (4, 3), which lies on the grid lines. It is black under the
    // highlight and has the line colour again without it.
    const QPoint corner(4 * 62, 3 * 62);
    EXPECT_EQ(shownAt(corner), rgb(Black)); // the outline over the grid line
    // Cells are numbered from 0 along the rows: 3 x 8 + 4 = 28.
    EXPECT_EQ(page().Design().CurrentCell(), 28);

    elsewhere.setFocus();
    EXPECT_FALSE(view().hasFocus());
    EXPECT_FALSE(page().Design().Overlays().highlight.visible);
    // With the focus gone there is no current cell, which is told by -1.
    EXPECT_EQ(page().Design().CurrentCell(), -1);
    EXPECT_EQ(shownAt(corner), rgb(GridLine));
}

TEST_F(GridPageTest, ARightReleaseOnACellOpensThePopUpWithPasteByTheClipboard) {
    shown();
    std::vector<std::string> raised;
    const auto note = [&](const char* name) { return [&raised, name] { raised.push_back(name); }; };
    QObject::connect(&page(), &Grid::Copy, note("Copy"));
    QObject::connect(&page(), &Grid::Paste, note("Paste"));
    QObject::connect(&page(), &Grid::Print, note("Print"));
    QObject::connect(&page(), &Grid::SendToEfx, note("SendToEfx"));
    QObject::connect(&page(), &Grid::AddToMosaic, note("AddToMosaic"));
    QObject::connect(&page(), &Grid::AddToPortfolio, note("AddToPortfolio"));
    QObject::connect(&page(), &Grid::SendToPresentation, note("SendToPresentation"));

    // The clipboard is shared with whatever ran before, so it is emptied first to make the Paste
    // item's state certain.
    QApplication::clipboard()->clear();
    press(1, 1, Qt::RightButton);
    release(1, 1, Qt::RightButton);
    // The menu opens at the release and does not block, so the test can go on while it is shown.
    ASSERT_TRUE(mnuPopup().isVisible());
    EXPECT_THAT(itemsOf(mnuPopup()),
                ElementsAre("Copy", "Paste (off)", "Print", "-", "Add to palette", "-", "Send to/Send to Art Work",
                            "Send to/Send to Mosaic", "Send to/Send to Portfolio", "Send to/Send to Presentation"));
    mnuPopup().hide();

    // The size and content of the image do not matter here; the menu is opened again because Paste
    // is looked at anew for each opening.
    QApplication::clipboard()->setImage(QImage(4, 4, QImage::Format_RGB32));
    press(1, 1, Qt::RightButton);
    release(1, 1, Qt::RightButton);
    EXPECT_THAT(itemsOf(mnuPopup()), ::testing::Contains("Paste"));
    // "Add to palette" is left out because it raises none of the recorded events; it has a test of
    // its own. The order here is the order expected in the list below.
    for (const char* caption :
         {"Copy", "Paste", "Print", "Send to Art Work", "Send to Mosaic", "Send to Portfolio", "Send to Presentation"})
        itemNamed(mnuPopup(), QString::fromLatin1(caption))->trigger();
    mnuPopup().hide();
    QApplication::clipboard()->clear();
    EXPECT_THAT(raised, ElementsAre("Copy", "Paste", "Print", "SendToEfx", "AddToMosaic", "AddToPortfolio",
                                    "SendToPresentation"));
    EXPECT_EQ(cells(page().CurrentColor())[1], "........"); // nothing drawn
}

TEST_F(GridPageTest, AddToPaletteAddsTheCellsColourOnce) {
    shown();
    // Has to be a colour that the palette does not hold yet, or the first round would add nothing.
    const int32_t unusual = 0x123456;
    page().SetColor(unusual);
    // The pen gives the cell this colour, so that the right click below finds it there.
    press(3, 3);
    release(3, 3);
    const int32_t colours = Palette1().LastIndex() + 1;

    for (int time = 0; time < 2; ++time) {
        press(3, 3, Qt::RightButton);
        release(3, 3, Qt::RightButton);
        itemNamed(mnuPopup(), QStringLiteral("Add to palette"))->trigger();
        // Triggering the item from code does not close the menu as a click would, so it is hidden
        // before the next round.
        mnuPopup().hide();
        EXPECT_EQ(Palette1().LastIndex() + 1,
                  colours + 1); // the second time: in the palette already
    }
}

TEST_F(GridPageTest, AShiftedRightReleaseDrawsTheLastFigureAgainInTheCurrentColour) {
    shown();
    page().SetColor(Red);
    page().ToolLeftSelect(GridDesign::BoxTool);
    drag(0, 0, 1, 1);
    page().SetColor(Blue);
    // The middle button must not repeat the figure: the first row still has no blue after it.
    QTest::mouseClick(&view(), Qt::MiddleButton, Qt::NoModifier, at(6, 6));
    EXPECT_EQ(cells(Blue)[0], "........");
    // Shift makes the right button repeat the last figure instead of opening the menu. The click
    // is at (6, 6), but the box comes back at its own place, (0, 0) to (1, 1), now in blue.
    press(6, 6, Qt::RightButton, Qt::ShiftModifier);
    release(6, 6, Qt::RightButton, Qt::ShiftModifier);
    EXPECT_FALSE(mnuPopup().isVisible());
    EXPECT_EQ(cells(Blue)[0], "##......");
}

TEST_F(GridPageTest, UndoAndRedoFromTheToolBarAndTheEditMenu) {
    shown();
    page().SetColor(Red);
    page().ToolLeftSelect(GridDesign::BoxTool);
    drag(0, 0, 2, 2);
    // Places 12 and 13 on the left bar are Undo and Redo.
    EXPECT_FALSE(window.toolLeft.ButtonDisabled(12));
    EXPECT_TRUE(window.toolLeft.ButtonDisabled(13));

    page().ToolLeftSelect(GridDesign::UndoButton);
    EXPECT_EQ(cells(Red)[0], "........");
    EXPECT_EQ(shownAt(at(1, 1)), rgb(LightSteelBlue));
    // The box was the only step after the load, so one undo uses up the history and the two
    // buttons change places.
    EXPECT_TRUE(window.toolLeft.ButtonDisabled(12));
    EXPECT_FALSE(window.toolLeft.ButtonDisabled(13));
    EXPECT_TRUE(page().CanRedo());

    page().ToolLeftSelect(GridDesign::RedoButton);
    EXPECT_EQ(cells(Red)[0], "###.....");
    EXPECT_EQ(shownAt(at(1, 1)), rgb(Red));

    // Pen strokes not yet recorded survive an undo from the Edit menu: redo
    // brings them back.
    page().ToolLeftSelect(GridDesign::PenTool);
    page().SetColor(Blue);
    press(6, 6);
    moveTo(7, 6);
    release(7, 6);
    // The argument is a direction and not a place in the history: 0 goes one step back and 1 one
    // step forward. The red box is still there afterwards, which it would not be at the first
    // entry.
    page().StepThruHistory(0);
    EXPECT_EQ(cells(Blue)[6], "........");
    EXPECT_EQ(cells(Red)[0], "###.....");
    page().StepThruHistory(1);
    EXPECT_EQ(cells(Blue)[6], "......##");
    EXPECT_EQ(shownAt(at(7, 6)), rgb(Blue));
}

TEST_F(GridPageTest, AHiddenPageAnswersUndoAndRedoWithoutTouchingTheSharedBar) {
    shown();
    page().ToolLeftSelect(GridDesign::BoxTool);
    drag(0, 0, 1, 1);
    page().hide(); // another page is shown and programs the left bar
    window.toolLeft.setButtons(3);
    // Cleared after the bar is set up, so that a call recorded from here on can only come from the
    // hidden page.
    window.toolLeft.calls.clear();

    page().StepThruHistory(0);
    EXPECT_FALSE(page().CanUndo());
    EXPECT_TRUE(page().CanRedo());
    EXPECT_TRUE(window.toolLeft.calls.empty());

    page().show();
    page().Initialize();
    // The states come from the step made while the page was hidden: showing it again programs the
    // bar from the design as it is now, with nothing to undo and one step to redo.
    EXPECT_TRUE(window.toolLeft.ButtonDisabled(12));
    EXPECT_FALSE(window.toolLeft.ButtonDisabled(13));
}
