// The pointer over the view, the four drawing tools, the dialog tools, the
// current colour and the pop-up menu.
#include "grid/model/RoundShape.h"
#include "grid/model/tests/GridDesignFixture.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using namespace gridcolors;

namespace {

// A 50 x 50 design has 10 pixels a cell and a view of 501 x 501.
constexpr int16_t TenPixelSide = 50;

} // namespace

TEST_F(GridDesignTest, HitTestFindsTheCellUnderAPointRoundingHalvesToEven) {
    shown(); // 8 x 8 cells of 62 pixels, a view of 497 x 497
    // Points are rounded to whole pixels, halves to the even one, and then divided by 62. 60.5
    // becomes 60 and stays in column 0, 61.5 and 62.5 both become 62 and fall in column 1, and
    // 123.5 becomes 124, the start of row 2, hence cell 16. -0.1 is outside although it would
    // round to 0, so the edge is tested on the point as given. 496 is 8 * 62, the closing line,
    // which belongs to no cell.
    const struct {
        double x, y;
        int32_t cell;
    } cases[] = {
        {0, 0, 0},     {61, 0, 0},         {60.5, 0, 0},   {61.5, 0, 1}, {62.5, 0, 1},
        {62, 61.5, 9}, {495.4, 495.4, 63}, {-0.1, 5, -1},  {5, -1, -1},  {496, 5, -1},
        {5, 496, -1},  {497, 5, -1},       {497.1, 5, -1}, {5, 600, -1}, {0, 123.5, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        // Clears what the last point left, so that the visible flag below is the work of this one
        // call.
        model().HideHighlight();
        EXPECT_EQ(model().HitTest(c.x, c.y), c.cell);
        const GridOverlays::Highlight& highlight = model().Overlays().highlight;
        EXPECT_EQ(highlight.visible, c.cell != -1);
        EXPECT_EQ(model().CurrentCell(), -1); // its callers set it
        if (c.cell != -1) {
            // Cells are numbered along the rows: cell 9 is column 1, row 1, and its highlight
            // starts at 62, 62.
            EXPECT_EQ(highlight.area, QRect(c.cell % 8 * 62, c.cell / 8 * 62, 62, 62));
        }
    }
}

TEST_F(GridDesignTest, TheHighlightIsBlackOverGridLinesAndInTheirColourWithout) {
    shown();
    model().MouseMove(0, 0, at(2), at(3));
    EXPECT_EQ(model().Overlays().highlight.borderColor, Black);

    model().SetShowGrid(false);
    // Without this the next move would stay in the same cell, which places nothing anew, and the
    // highlight would not take up its new colour.
    model().HideHighlight();
    model().MouseMove(0, 0, at(2), at(3));
    EXPECT_EQ(model().Overlays().highlight.borderColor, GridLine);

    // Losing the focus and leaving the view for its frame hide it.
    model().ViewLostFocus();
    EXPECT_FALSE(model().Overlays().highlight.visible);
    EXPECT_EQ(model().CurrentCell(), -1);
    // Brings the highlight back, so that the frame has one to hide.
    model().MouseMove(0, 0, at(2), at(3));
    fakes.calls.clear();
    model().PointerOverDesignFrame();
    EXPECT_FALSE(model().Overlays().highlight.visible);
    EXPECT_THAT(fakes.calls, ElementsAre("StatusUpdate "));
}

TEST_F(GridDesignTest, TheStatusLineFollowsThePointerCellByCell) {
    shown();
    model().MouseMove(0, 0, at(2), at(3));
    model().MouseMove(0, 0, at(2) + 5, at(3) - 5); // the same cell
    model().MouseMove(0, 0, at(7), at(0));
    model().MouseMove(0, 0, 496, 10); // the closing line
    model().MouseMove(0, 0, at(7), at(0));
    // Positions are column first and counted from 1, so column 2, row 3 reads 3:4. Moving within a
    // cell adds no text and neither does leaving the cells, but leaving forgets the current cell.
    // That is why 8:1 is told again on the way back.
    EXPECT_THAT(fakes.statusTexts, ElementsAre("Grid position: 3:4", "Grid position: 8:1", "Grid position: 8:1"));
    EXPECT_EQ(fakes.overlayChanges, 4); // placed, placed, hidden, placed
}

TEST_F(GridDesignTest, ThePenPaintsTheCellInsideTheGridLinesOrWhole) {
    // With grid lines the pen leaves the cell's first pixel column and row to them. Cell 2, 3
    // starts at pixel 20, 30, so it paints 9 x 9 pixels from 21, 31 with lines and 10 x 10 from
    // 20, 30 without.
    const struct {
        bool showGrid;
        int from;
    } cases[] = {{true, 1}, {false, 0}};
    shown();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.showGrid);
        // Set before the new design is made, so that its view is drawn with or without lines from
        // the start.
        model().SetShowGrid(c.showGrid);
        blank(TenPixelSide, TenPixelSide);
        model().SetColor(Red);
        // Drops the changes announced for the new design, leaving the pen's own rectangle as the
        // one entry expected below.
        fakes.viewChanges.clear();
        dab(2, 3);

        EXPECT_EQ(model().Design().point(2, 3), Red);
        EXPECT_EQ(fakes.viewChanges, std::vector<QRect>{QRect(20 + c.from, 30 + c.from, 10 - c.from, 10 - c.from)});
        const auto rows = testsupport::surfaceRows(model().View(), Red);
        // The scan goes at least two pixels beyond the cell on each side, so paint that ran over
        // the grid line or into a neighbour would show.
        for (int y = 18; y < 42; ++y)
            for (int x = 18; x < 32; ++x)
                EXPECT_EQ(rows[y][x] == '#', x >= 20 + c.from && x <= 29 && y >= 30 + c.from && y <= 39)
                    << x << "," << y;
    }
}

TEST_F(GridDesignTest, ThePenPaintsOneCellPerEventAndOnlyWithTheLeftButtonOnACell) {
    shown();
    model().SetColor(Red);
    press(0, 0);
    drag(3, 0); // cells passed between events stay as they were
    // The left button has to be held alone: with the right one down as well, column 5 stays
    // unpainted.
    model().MouseMove(GridDesign::LeftButton | GridDesign::RightButton, 0, at(5), at(0));
    release(5, 0);
    press(6, 0, GridDesign::RightButton, GridDesign::ShiftKey);
    model().MouseDown(GridDesign::LeftButton, 0, 496, at(1)); // the closing line
    // Column 0 comes from the press and column 3 from the drag. The release on column 5 and the
    // right press on column 6 paint nothing.
    EXPECT_EQ(cells(Red)[0], "#..#....");
    EXPECT_EQ(cells(Red)[1], "........");
}

TEST_F(GridDesignTest, ThePenOnACellOfItsColourChangesNothingYetEnablesUndo) {
    shown();
    model().SetColor(LightSteelBlue);
    fakes.viewChanges.clear();
    // Undo is offered because the pen was used, not because a cell differs. The history itself
    // still holds the first snapshot alone, so the undo state and the snapshot count must not be
    // taken for one another.
    dab(1, 1);
    EXPECT_TRUE(fakes.viewChanges.empty());
    EXPECT_TRUE(model().CanUndo());
    EXPECT_TRUE(fakes.toldStates.undo);
    EXPECT_EQ(model().History().count(), 1u);
}

TEST_F(GridDesignTest, LinesPaintBothEndCells) {
    // The slanting line has 5 columns for 4 rows, so it puts one cell in each column and moves 3/4
    // of a row at a time: rows 0, 0.75, 1.5, 2.25 and 3. Column 2, at 1.5, lands on row 1 when the
    // line is drawn from the bottom right. A press and release on one cell still paints that cell.
    const struct {
        int fromColumn, fromRow, toColumn, toRow;
        std::vector<std::string> rows;
    } cases[] = {
        {2, 1, 2, 1, {".....", "..#..", ".....", "....."}},
        {0, 0, 4, 0, {"#####", ".....", ".....", "....."}},
        {4, 3, 0, 0, {"#....", ".##..", "...#.", "....#"}},
        {1, 3, 1, 0, {".#...", ".#...", ".#...", ".#..."}},
    };
    shown();
    for (const auto& c : cases) {
        blank(5, 4);
        model().SetColor(Red);
        model().ToolLeftSelect(GridDesign::LineTool);
        stroke(c.fromColumn, c.fromRow, c.toColumn, c.toRow);
        EXPECT_EQ(cells(Red), c.rows);
        // The preview has to go with the release, or it would lie over the painted cells.
        EXPECT_FALSE(model().Overlays().line.visible);
    }
}

TEST_F(GridDesignTest, BoxesFillTheCornersAndEverythingBetween) {
    shown();
    blank(4, 5);
    model().SetColor(Blue);
    model().ToolLeftSelect(GridDesign::BoxTool);
    // Dragged from the bottom right to the top left, so the corners must be put in order first:
    // columns 0 to 2, rows 1 to 3.
    stroke(2, 3, 0, 1);
    EXPECT_THAT(cells(Blue), ElementsAre("....", "###.", "###.", "###.", "...."));
    // The first design and the finished box: a whole figure is one step in the history.
    EXPECT_EQ(model().History().count(), 2u);
}

TEST_F(GridDesignTest, RoundsSpanTheDraggedColumnsAndRows) {
    // The centre is the middle of the dragged span, rounded to a cell with halves going to the
    // even one: columns 0 to 3 give 1.5 and so 2, columns 0 to 1 give 0.5 and so 0. The semi-axes
    // are half the span and keep their fraction, 1.5 and 0.5. They do not depend on the direction
    // of the drag and are 0 along a side that spans a single cell.
    const struct {
        int startColumn, startRow, endColumn, endRow;
        int32_t centreColumn, centreRow;
        double semiAxisX, semiAxisY;
    } cases[] = {
        {0, 0, 4, 2, 2, 1, 2, 1}, {0, 0, 2, 4, 1, 2, 1, 2}, {0, 0, 3, 0, 2, 0, 1.5, 0}, {0, 0, 1, 0, 0, 0, 0.5, 0},
        {4, 2, 0, 0, 2, 1, 2, 1}, {1, 0, 1, 4, 1, 2, 0, 2}, {5, 5, 5, 5, 5, 5, 0, 0},
    };
    for (const auto& c : cases) {
        const RoundShape round = RoundShape::between(c.startColumn, c.startRow, c.endColumn, c.endRow);
        EXPECT_EQ(round.centreColumn, c.centreColumn);
        EXPECT_EQ(round.centreRow, c.centreRow);
        EXPECT_EQ(round.semiAxisX, c.semiAxisX);
        EXPECT_EQ(round.semiAxisY, c.semiAxisY);
    }
}

TEST_F(GridDesignTest, RoundsFillTheirEllipseWhicheverWayTheDragGoes) {
    // A cell is filled when its offsets from the centre, divided by the semi-axes and squared, add
    // up to at most 1. For the circle the centre is 2, 2 and both semi-axes are 2: one row off the
    // centre leaves room for 1.73 columns, so 3 cells are filled, and two rows off leaves the
    // middle one. A semi-axis of 0 still fills its own column or row, as "column", "row" and
    // "cell" show.
    const struct {
        const char* name;
        int fromColumn, fromRow, toColumn, toRow;
        std::vector<std::string> rows;
    } cases[] = {
        {"wide", 0, 0, 6, 2, {"...#...", "#######", "...#...", ".......", "......."}},
        {"tall", 0, 0, 2, 4, {".#.....", ".#.....", "###....", ".#.....", ".#....."}},
        {"column", 1, 4, 1, 0, {".#.....", ".#.....", ".#.....", ".#.....", ".#....."}},
        {"row", 0, 3, 4, 3, {".......", ".......", ".......", "#####..", "......."}},
        {"cell", 3, 3, 3, 3, {".......", ".......", ".......", "...#...", "......."}},
        {"circle", 0, 0, 4, 4, {"..#....", ".###...", "#####..", ".###...", "..#...."}},
    };
    shown();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        blank(7, 5);
        model().SetColor(Green);
        model().ToolLeftSelect(GridDesign::RoundTool);
        stroke(c.fromColumn, c.fromRow, c.toColumn, c.toRow);
        EXPECT_EQ(cells(Green), c.rows);
        EXPECT_EQ(model().History().count(), 2u);
    }
}

TEST_F(GridDesignTest, PreviewsFollowTheDragUntilTheRelease) {
    shown(); // 62 pixels a cell
    model().SetColor(Red);
    model().ToolLeftSelect(GridDesign::LineTool);
    press(1, 2);
    // A reference into the model's overlays, so the checks after the drag and the release read the
    // present state without fetching it again.
    const GridOverlays::Line& line = model().Overlays().line;
    EXPECT_TRUE(line.visible);
    EXPECT_EQ(line.width, 62);
    EXPECT_EQ(line.color, Red);
    // The line joins the middles of its end cells and is one cell wide. Column 1 has its middle at
    // 62 + 31 = 93 and row 2 at 124 + 31 = 155. After a press both ends lie on the same point.
    EXPECT_EQ(std::vector<double>({line.x1, line.y1, line.x2, line.y2}), std::vector<double>({93, 155, 93, 155}));
    drag(4, 0);
    EXPECT_EQ(std::vector<double>({line.x1, line.y1, line.x2, line.y2}), std::vector<double>({93, 155, 279, 31}));
    // Cell numbers again: row 2, column 1 is 2 * 8 + 1 = 17, and row 0, column 4 is 4.
    EXPECT_EQ(model().DragStart(), 17);
    EXPECT_EQ(model().DragEnd(), 4);
    release(4, 0);
    EXPECT_FALSE(line.visible);

    for (const int32_t tool : {GridDesign::BoxTool, GridDesign::RoundTool}) {
        model().ToolLeftSelect(tool);
        // No start cell is left over from the figure drawn with the tool before, so a preview
        // cannot begin at an old place.
        EXPECT_EQ(model().DragStart(), -1);
        press(3, 3);
        const GridOverlays::Shape& shape = model().Overlays().shape;
        EXPECT_EQ(shape.area, QRect(186, 186, 62, 62));
        EXPECT_EQ(shape.oval, tool == GridDesign::RoundTool);
        drag(1, 5);
        // The area covers whole cells in whichever direction the drag goes: columns 1 to 3 start
        // at 62, rows 3 to 5 at 186, and three cells measure 186.
        EXPECT_EQ(shape.area, QRect(62, 186, 186, 186));
        release(1, 5);
        EXPECT_FALSE(shape.visible);
    }
}

TEST_F(GridDesignTest, ARightReleaseOpensThePopUpAndOnlyAShiftedOneRedrawsTheLastFigure) {
    shown();
    model().SetColor(Red);
    model().ToolLeftSelect(GridDesign::BoxTool);
    stroke(0, 0, 1, 1);
    // Another colour than the box was drawn in, so that a redrawn box can be told from the old
    // one.
    model().SetColor(Blue);

    fakes.calls.clear();
    press(5, 5, GridDesign::RightButton);
    release(5, 5, GridDesign::RightButton);
    EXPECT_THAT(fakes.calls, ElementsAre("ShowPopupMenu"));
    EXPECT_EQ(cells(Blue)[0], "........");

    // None of these releases follows a press of its own. They must neither paint nor repeat the
    // figure, even with Shift held on the left button.
    release(5, 5, 4); // the middle button
    release(5, 5, GridDesign::LeftButton);
    release(5, 5, GridDesign::LeftButton, GridDesign::ShiftKey);
    EXPECT_EQ(cells(Blue)[0], "........");
    EXPECT_EQ(model().History().count(), 2u);

    // The figure comes back on its old cells 0, 0 to 1, 1 and not under the pointer at 5, 5, in
    // the colour that is current now. It counts as a step of its own in the history.
    release(5, 5, GridDesign::RightButton, GridDesign::ShiftKey);
    EXPECT_THAT(cells(Blue), ElementsAre("##......", "##......", "........", "........", "........", "........",
                                         "........", "........"));
    EXPECT_EQ(model().History().count(), 3u);
}

TEST_F(GridDesignTest, AddToPaletteOffersTheColourOfTheCellTheMenuOpenedOn) {
    shown();
    load("Width=2\r\nHeight=1\r\nRow1=red,blue");
    for (const bool added : {true, false}) {
        SCOPED_TRACE(added);
        fakes.addColorAnswer = added;
        // The strip announces this colour when it is shown again, which is how the current colour
        // becomes Green after an addition.
        fakes.stripColor = Green;
        release(1, 0, GridDesign::RightButton);
        // Losing the focus clears the current cell, so the command has to work from the cell noted
        // at the release. Reading the current cell here would find -1 instead of the blue one.
        model().ViewLostFocus(); // the menu takes the focus
        fakes.calls.clear();
        model().PopupSelect(GridPopupCommand::AddToPalette);
        if (added) {
            EXPECT_THAT(fakes.calls,
                        ElementsAre("AddColor " + std::to_string(Blue), "ShowPalette", "CurrentColorChanged"));
            EXPECT_EQ(model().CurrentColor(), Green);
        } else {
            // When the colour is not added, the strip is not shown again and the current colour
            // stays.
            EXPECT_THAT(fakes.calls, ElementsAre("AddColor " + std::to_string(Blue)));
        }
    }
}

TEST_F(GridDesignTest, ThePopUpMenuItemsAndTheirEvents) {
    shown();
    // What the clipboard holds decides about Paste alone; the other items come out the same in
    // both rounds.
    for (const bool clipboard : {true, false}) {
        const std::vector<GridPopupItem> items = model().PopupItems(clipboard);
        ASSERT_EQ(items.size(), 8u);
        std::vector<std::string> shape;
        for (const GridPopupItem& item : items)
            shape.push_back((item.submenu.empty() ? "" : item.submenu + "/") + item.caption +
                            (item.enabled ? "" : " (disabled)") + (item.separatorAfter ? " |" : ""));
        EXPECT_THAT(shape, ElementsAre("Copy", clipboard ? "Paste" : "Paste (disabled)", "Print |", "Add to palette |",
                                       "Send to/Send to Art Work", "Send to/Send to Mosaic",
                                       "Send to/Send to Portfolio", "Send to/Send to Presentation"));
    }
    fakes.calls.clear();
    // The event names do not follow the menu texts: Art Work raises SendToEfx, while Mosaic and
    // Portfolio raise AddTo events. Adding to the palette needs a cell and has a test of its own.
    for (const GridPopupCommand command :
         {GridPopupCommand::Copy, GridPopupCommand::Paste, GridPopupCommand::Print, GridPopupCommand::SendToArtWork,
          GridPopupCommand::SendToMosaic, GridPopupCommand::SendToPortfolio, GridPopupCommand::SendToPresentation})
        model().PopupSelect(command);
    EXPECT_THAT(fakes.calls, ElementsAre("Copy", "Paste", "Print", "SendToEfx", "AddToMosaic", "AddToPortfolio",
                                         "SendToPresentation"));
}

TEST_F(GridDesignTest, LeftBarChoicesSetToolPointerAndIcon) {
    // The order matters: the box tool comes right before 0, 5 and 16, which are not drawing tools
    // and therefore have to leave tool 3 with its pointer and icon in place.
    const struct {
        int32_t tool;
        int16_t currentTool;
        GridPointer pointer;
    } cases[] = {
        {GridDesign::LineTool, 2, GridPointer::Shape},
        {GridDesign::PenTool, 1, GridPointer::Pen},
        {GridDesign::RoundTool, 4, GridPointer::Shape},
        {GridDesign::BoxTool, 3, GridPointer::Shape},
        {0, 3, GridPointer::Shape},
        {5, 3, GridPointer::Shape},
        {16, 3, GridPointer::Shape},
    };
    shown();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tool);
        model().ToolLeftSelect(c.tool);
        EXPECT_EQ(model().CurrentTool(), c.currentTool);
        EXPECT_EQ(model().ViewPointer(), c.pointer);
        // The test icons are as many pixels wide as their tool's number, so the width tells which
        // icon is in use.
        EXPECT_EQ(model().ToolIcon().widthPixels(), c.currentTool);
    }
    fakes.calls.clear();
    model().ToolLeftSelect(GridDesign::ShowGridButton);
    // The button raises its event and nothing more, which leaves the switching of the lines to
    // whoever handles it.
    EXPECT_THAT(fakes.calls, ElementsAre("ShowGrid"));
}

TEST_F(GridDesignTest, TheTextToolOffersTheLastConfirmedTextAndFont) {
    shown();
    model().ToolLeftSelect(GridDesign::BoxTool);
    // Places a highlight, so that its disappearance below means something.
    model().MouseMove(0, 0, at(1), at(1));
    model().SetColor(Red);
    fakes.textAnswer = GridTextStamp{0, 0, 0, "Hi", {"Serif", 12, true, false}};
    model().ToolLeftSelect(GridDesign::TextTool);

    EXPECT_EQ(model().ViewPointer(), GridPointer::Arrow);
    // The dialog tools change the pointer but not the drawing tool, so the box tool is still the
    // current one afterwards.
    EXPECT_EQ(model().CurrentTool(), GridDesign::BoxTool);
    EXPECT_FALSE(model().Overlays().highlight.visible);
    ASSERT_EQ(fakes.textStampsSeen.size(), 1u);
    EXPECT_EQ(fakes.textStampsSeen[0].Color, Red);
    EXPECT_EQ(fakes.textStampsSeen[0].GridWidth, 8);
    // The dialog is handed the text as it was before this answer, which is still empty, along with
    // the starting font.
    EXPECT_EQ(fakes.textStampsSeen[0].Text, "");
    EXPECT_EQ(fakes.textStampsSeen[0].TextFont, (GridFont{"Tahoma", 8, false, false}));

    fakes.textAnswer.reset(); // cancelled: text and font stay
    // The first of these two calls is cancelled, and the second shows that cancelling did not wipe
    // what was confirmed before it.
    model().ToolLeftSelect(GridDesign::TextTool);
    model().ToolLeftSelect(GridDesign::TextTool);
    EXPECT_EQ(fakes.textStampsSeen[2].Text, "Hi");
    EXPECT_EQ(fakes.textStampsSeen[2].TextFont, (GridFont{"Serif", 12, true, false}));
    EXPECT_EQ(model().LastStampText(), "Hi");
    // Confirming a text has stored no snapshot.
    EXPECT_EQ(model().History().count(), 1u);

    fakes.symbolFontAnswer = "Symbols";
    model().ToolLeftSelect(GridDesign::DingsTool);
    // As with the text, the font chosen last is offered again and a cancelled dialog leaves it
    // alone.
    fakes.symbolFontAnswer.reset();
    model().ToolLeftSelect(GridDesign::DingsTool);
    EXPECT_THAT(fakes.callsStartingWith("SymbolsDialog"),
                ElementsAre("SymbolsDialog Wingdings", "SymbolsDialog Symbols"));
    EXPECT_EQ(model().SymbolFont().Name, "Symbols");
}

TEST_F(GridDesignTest, SymmetryRollAndGradientAreRecordedWhenTheirDialogCloses) {
    const struct {
        int32_t tool;
        const char* dialog;
    } cases[] = {{GridDesign::SymmetryTool, "SymmetryDialog 8x8"},
                 {GridDesign::RollTool, "RollDialog 8x8"},
                 {GridDesign::GradientTool, "GradientDialog 8x8"}};
    shown();
    model().SetColor(Red);
    size_t count = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dialog);
        // The dab stands for what a dialog does to the design. Its column follows the count, 1
        // then 2 then 3, so that each round changes a fresh cell and gives the history something
        // new to store.
        fakes.whileDialogOpen = [&] { dab(static_cast<int>(count), 0); };
        model().ToolLeftSelect(c.tool);
        EXPECT_EQ(fakes.calls.back(), c.dialog);
        EXPECT_EQ(model().History().count(), ++count);
        // Unlike the text tool, these leave the pen pointer as it was.
        EXPECT_EQ(model().ViewPointer(), GridPointer::Pen);
    }
}

TEST_F(GridDesignTest, WithoutDrawingDialogsTheDialogToolsDoNothing) {
    withDrawingDialogs = false;
    shown();
    for (int32_t tool = GridDesign::TextTool; tool <= GridDesign::GradientTool; ++tool)
        model().ToolLeftSelect(tool);
    // Neither an event nor the arrow pointer may come from a tool that has no dialog to open.
    EXPECT_TRUE(fakes.calls.empty());
    EXPECT_EQ(model().ViewPointer(), GridPointer::Pen);
}

TEST_F(GridDesignTest, TheCurrentColourComesFromSetColorTheStripAndTheSwatch) {
    // Set before the page is shown, because the strip announces its colour during the set-up.
    fakes.stripColor = Green;
    shown();
    EXPECT_EQ(model().CurrentColor(), Green); // announced by the strip at the set-up

    // A colour that must not win: SetColor shows the palette as well, but what the strip holds may
    // not replace the colour just set.
    fakes.stripColor = Blue;
    fakes.calls.clear();
    model().SetColor(0x123456);
    EXPECT_THAT(fakes.calls, ElementsAre("CurrentColorChanged", "ShowPalette"));
    EXPECT_EQ(model().CurrentColor(), 0x123456);
    // Colour numbers hold red in the low byte and blue in the high one, so 0x123456 is red 56,
    // green 34, blue 12 and reads #563412.
    EXPECT_EQ(model().CurrentColorText(), "#563412");

    model().PaletteNewCurrentColor(Red);
    fakes.calls.clear();
    model().PointerOverSwatch();
    model().PaletteStatusChange("Some colour");
    model().PointerOverBackground();
    // A colour with a name is told by its name, and moving on to the background clears the line
    // with an empty text.
    EXPECT_THAT(fakes.calls,
                ElementsAre("StatusUpdate Current color: red", "StatusUpdate Some colour", "StatusUpdate "));

    fakes.calls.clear();
    model().PaletteRemoveColor(Red);
    // Here the order is the other way round from SetColor: the strip is shown first and its
    // colour, Blue, then becomes the current one.
    EXPECT_THAT(fakes.calls, ElementsAre("RemoveColor 255", "ShowPalette", "CurrentColorChanged"));
    EXPECT_EQ(model().CurrentColor(), Blue);
}
