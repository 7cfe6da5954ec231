// The page's life with the main window: set-up, settings, view sizes, what
// the tools offer, new designs, closing and the page colour.
#include "core/services/modMainSettings.h"
#include "grid/model/tests/GridDesignFixture.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using namespace gridcolors;

namespace {

// Stores a grid setting for one test and removes it afterwards.
class StoredGridSize {
public:
    // Takes texts rather than numbers, so that a test can also store what is no number, such as
    // "abc" or an empty text.
    StoredGridSize(const std::string& width, const std::string& height) {
        modMain::WriteSetting("Grid", "GridWidth", width);
        modMain::WriteSetting("Grid", "GridHeight", height);
    }
    // Writes 8 x 8 whatever was stored before, because tests such as the first one below count on
    // finding 8 there.
    ~StoredGridSize() {
        modMain::WriteSetting("Grid", "GridWidth", "8");
        modMain::WriteSetting("Grid", "GridHeight", "8");
    }
};

} // namespace

TEST_F(GridDesignTest, FirstShowLoadsABlankDesignOfTheStoredSizeInLightSteelBlue) {
    model().Initialize();

    EXPECT_EQ(model().GridWidth(), 8);
    EXPECT_EQ(model().GridHeight(), 8);
    // cells() gives a text for each row, with '#' where a cell has the colour asked for. Each says
    // nothing about how many rows there are, so the height is checked on its own above.
    EXPECT_THAT(cells(LightSteelBlue), ::testing::Each(std::string(8, '#')));
    EXPECT_TRUE(model().ShowGrid());
    EXPECT_EQ(model().CurrentTool(), GridDesign::PenTool);
    EXPECT_EQ(model().ViewPointer(), GridPointer::Pen);
    EXPECT_EQ(model().FrameCaption(), "Your design (8x8)");
    // The blank design is itself the first snapshot, which is why the history holds one key while
    // there is still nothing to undo.
    EXPECT_EQ(model().History().keys(), std::vector<std::string>{"00000001"});
    EXPECT_FALSE(model().CanUndo());
    EXPECT_FALSE(model().CanRedo());
    EXPECT_EQ(model().StampFont(), (GridFont{"Tahoma", 8, false, false}));
    EXPECT_EQ(model().SymbolFont().Name, "Wingdings");
    // The empty text takes the message off the status line again once the design is there.
    EXPECT_THAT(fakes.statusTexts, ElementsAre("Creating a new pattern...", ""));
    EXPECT_EQ(fakes.callsStartingWith("BeginBusy").size(), 1u);
    EXPECT_EQ(fakes.callsStartingWith("EndBusy").size(), 1u);
    EXPECT_THAT(fakes.callsStartingWith("ConfigurePalette"), ElementsAre("ConfigurePalette 20 true"));
    EXPECT_EQ(fakes.toldStates, (GridToolStates{.stampTools = true, .undo = false, .redo = false}));
}

TEST_F(GridDesignTest, StoredSizesOutsideOneTo150OrNoNumbersGiveEight) {
    // 1 and 150 are the outermost sizes taken. 0 and 151 lie just outside and fall back to 8, as
    // do a negative number, a word and an empty text.
    const struct {
        const char* stored;
        int16_t side;
    } cases[] = {{"12", 12}, {"0", 8}, {"151", 8}, {"-3", 8}, {"abc", 8}, {"", 8}, {"150", 150}, {"1", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        const StoredGridSize stored(c.stored, c.stored);
        RecordingGridServices others;
        // A design of its own for each text, because a second Initialize on the same design sets
        // nothing up and so would not take the new size.
        GridDesign design(
            {others, others, others, others, others, others, nullptr, core::ImageServer(connection), GridLine}, others);
        design.Initialize();
        EXPECT_EQ(design.GridWidth(), c.side);
        EXPECT_EQ(design.GridHeight(), c.side);
    }
}

TEST_F(GridDesignTest, TerminateStoresTheSizeForTheNextStart) {
    // Kept for its destructor, which overwrites the 12 x 5 that Terminate stores before another
    // test can start with it.
    const StoredGridSize restoreAfterwards("8", "8");
    shown();
    blank(12, 5);
    EXPECT_TRUE(model().Terminate());

    RecordingGridServices next;
    // Stands for the next start of the program. It has its own services and can know of 12 x 5
    // from the settings alone.
    GridDesign design({next, next, next, next, next, next, nullptr, core::ImageServer(connection), GridLine}, next);
    design.Initialize();
    EXPECT_EQ(design.GridWidth(), 12);
    EXPECT_EQ(design.GridHeight(), 5);
}

TEST_F(GridDesignTest, TheViewFitsSevenThousandFiveHundredTwipsAlongTheLongerSide) {
    // 7500 twips are 500 pixels here, shared out among the cells of the longer side: 500 / 8 =
    // 62.5 gives cells of 62 pixels, 500 / 40 = 12.5 gives 12. Each side of the view is its cells
    // plus one pixel for the closing grid line, so 8 * 62 + 1 = 497, and 10 x 40 cells make 121 x
    // 481.
    const struct {
        int16_t width, height, cell, viewWidth, viewHeight;
    } cases[] = {{8, 8, 62, 497, 497},
                 {150, 150, 3, 451, 451},
                 {10, 40, 12, 121, 481},
                 {40, 10, 12, 481, 121},
                 {1, 1, 500, 501, 501}};
    shown();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        blank(c.width, c.height);
        EXPECT_EQ(model().GridCellSize(), c.cell);
        EXPECT_EQ(model().View().widthPixels(), c.viewWidth);
        EXPECT_EQ(model().View().heightPixels(), c.viewHeight);
        // The design picture holds one pixel for a cell, so its size is the cell count, however
        // large the cells are in the view.
        EXPECT_EQ(model().Design().widthPixels(), c.width);
        EXPECT_EQ(model().Design().heightPixels(), c.height);
    }
}

TEST_F(GridDesignTest, TheViewShowsTheCellsMagnifiedWithGridLines) {
    shown();
    load("Width=2\r\nHeight=1\r\nRow1=red,blue");
    const int cell = model().GridCellSize(); // 2 x 1 cells: 250 pixels a cell
    // A cell's line runs along its own left and top pixels: at 0 for the first column and 250 for
    // the second. The closing line at 500 belongs to no cell, and with a single row the one at the
    // bottom lies at y = 250.
    EXPECT_EQ(model().View().point(0, 0), GridLine);
    EXPECT_EQ(model().View().point(cell, 10), GridLine);
    EXPECT_EQ(model().View().point(2 * cell, 10), GridLine); // the closing line
    EXPECT_EQ(model().View().point(10, cell), GridLine);
    EXPECT_EQ(model().View().point(10, 10), Red);
    EXPECT_EQ(model().View().point(cell + 10, 10), Blue);

    model().SetShowGrid(false);
    model().UpdateGrid();
    // Without lines a cell's colour starts at its very first pixel, and the second cell reaches up
    // to pixel 499.
    EXPECT_EQ(model().View().point(0, 0), Red);
    EXPECT_EQ(model().View().point(2 * cell - 1, 10), Blue);
    // The whole view is announced as changed, 501 x 251. It keeps the extra pixel of the closing
    // line even while the lines are off, so its size does not depend on the switch.
    EXPECT_EQ(fakes.viewChanges.back(), QRect(0, 0, 2 * cell + 1, cell + 1));
    // QImage pixels are compared through qRgb, because the model's own colour numbers hold red in
    // the low byte, where Red is 255.
    EXPECT_EQ(model().Grid().image().pixel(0, 0), qRgb(255, 0, 0));
}

TEST_F(GridDesignTest, TheDesignFrameHoldsTheViewAndItsShadow) {
    shown();
    const DesignFrameLayout layout = model().FrameLayout();
    // The view ends at 15 + 497 = 512 and the shadow at 23 + 493 = 516, so 4 pixels of shadow show
    // to the right and below. The frame leaves another 10 beyond them.
    EXPECT_EQ(layout.view, QRect(15, 15, 497, 497));
    EXPECT_EQ(layout.shadow, QRect(23, 23, 493, 493));
    EXPECT_EQ(layout.frame, QSize(526, 526));
}

TEST_F(GridDesignTest, ASecondInitializeSetsNothingUpAgain) {
    model().Initialize();
    // A size other than the stored 8 x 8 is needed here: had the second call loaded the design
    // again, the caption would be back at 8x8.
    blank(12, 5);
    model().Initialize();
    EXPECT_EQ(model().FrameCaption(), "Your design (12x5)");
    EXPECT_EQ(model().History().count(), 1u);
}

TEST_F(GridDesignTest, TextAndDingsNeedEightByEight) {
    shown();
    // Both sides have to reach 8, so the first two rows fall short on one side each while the
    // other is ample.
    const struct {
        int16_t width, height;
        bool offered;
    } cases[] = {{7, 20, false}, {20, 7, false}, {8, 8, true}, {150, 150, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        blank(c.width, c.height);
        EXPECT_EQ(model().ToolStates().stampTools, c.offered);
        EXPECT_EQ(fakes.toldStates.stampTools, c.offered);
    }
}

TEST_F(GridDesignTest, NewGridFromTheDialogSeededWithThePresentValues) {
    shown();
    // Red is not the colour of the first design, so the dialog's seed shows that the current
    // colour is handed over.
    model().SetColor(Red);
    fakes.newGridAnswer = {{12, 5, Blue}};
    // A width and height of 0 ask for the dialog, and its answer comes back through all three
    // arguments.
    int16_t width = 0;
    int16_t height = 0;
    int32_t color = 0;
    model().CreateNewGrid(width, height, color);

    EXPECT_THAT(fakes.callsStartingWith("NewGridDialog"), ElementsAre("NewGridDialog 8x8 " + std::to_string(Red)));
    EXPECT_EQ(width, 12);
    EXPECT_EQ(height, 5);
    EXPECT_EQ(color, Blue);
    EXPECT_THAT(cells(Blue), ::testing::Each(std::string(12, '#')));
    EXPECT_EQ(model().FrameCaption(), "Your design (12x5)");
    EXPECT_EQ(fakes.callsStartingWith("DesignFrameChanged").size(), 1u);
}

TEST_F(GridDesignTest, NewGridWithSizesGivenNeedsNoDialogAndLeavesTheArgumentsAlone) {
    shown();
    int16_t width = 12;
    int16_t height = 5;
    int32_t color = Green;
    model().CreateNewGrid(width, height, color);
    EXPECT_TRUE(fakes.callsStartingWith("NewGridDialog").empty());
    EXPECT_EQ(model().GridWidth(), 12);
    EXPECT_EQ(model().GridHeight(), 5);
    EXPECT_THAT(cells(Green), ::testing::Each(std::string(12, '#')));
    EXPECT_EQ(width, 12);
    EXPECT_EQ(height, 5);
    EXPECT_EQ(color, Green);
}

TEST_F(GridDesignTest, NewGridCancelledOrOfSizesOutsideOneTo150ChangesNothing) {
    shown();
    // The last row gives no sizes and gets its height of 0 from the dialog, so the range holds for
    // answers as well as for arguments.
    const struct {
        const char* name;
        std::optional<RecordingGridServices::NewGridAnswer> dialog;
        int16_t width, height;
    } cases[] = {
        {"cancelled", std::nullopt, 0, 0},        {"negative width", std::nullopt, -4, 8},
        {"zero height", std::nullopt, 8, 0},      {"height 151", std::nullopt, 8, 151},
        {"width 151", std::nullopt, 151, 8},      {"negative height", std::nullopt, 5, -1},
        {"dialog height 0", {{5, 0, Red}}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fakes.newGridAnswer = c.dialog;
        int16_t width = c.width;
        int16_t height = c.height;
        // A colour the design does not have, so that even a new design of the same size would
        // alter the pattern compared below.
        int32_t color = Red;
        const std::string before = model().Pattern();
        model().CreateNewGrid(width, height, color);
        EXPECT_EQ(model().Pattern(), before);
        EXPECT_EQ(model().GridWidth(), 8);
        EXPECT_EQ(model().History().count(), 1u);
    }
}

TEST_F(GridDesignTest, NewGridStartsAFreshHistory) {
    shown();
    stroke(0, 0, 2, 2);
    blank(3, 3, Red);
    // The key is the first one again, so the numbering starts over together with the list.
    EXPECT_EQ(model().History().keys(), std::vector<std::string>{"00000001"});
    EXPECT_THAT(cells(Red), ::testing::Each(std::string(3, '#')));
}

TEST_F(GridDesignTest, BackColorBeforeTheFirstShowShowsNoToolIcon) {
    // Before the set-up there is a page colour but no tool icon yet, so no icon change is
    // announced either.
    model().SetBackColor(Green);
    EXPECT_EQ(model().BackColor(), Green);
    EXPECT_THAT(fakes.calls, ElementsAre("BackColorChanged"));
    EXPECT_TRUE(model().ToolIcon().isEmpty());

    shown();
    model().SetBackColor(Blue);
    // shown() leaves the recorded calls empty, so both events come from the second SetBackColor:
    // the icon is made anew because its white takes the page colour.
    EXPECT_THAT(fakes.calls, ElementsAre("BackColorChanged", "ToolIconChanged"));
    // The pen's icon (1 x 2, red over white) with its white in the page colour.
    const QImage icon = model().ToolIcon().image();
    EXPECT_EQ(icon.size(), QSize(1, 2));
    EXPECT_EQ(icon.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(icon.pixel(0, 1), qRgb(0, 0, 255));
}

TEST_F(GridDesignTest, TopCommandsRaiseTheirEventsAfterASnapshot) {
    using Command = GridDesign::TopCommand;
    const struct {
        Command command;
        const char* event;
    } cases[] = {{Command::OpenDesign, "OpenDesign"}, {Command::SaveDesign, "SaveDesign"}, {Command::Print, "Print"},
                 {Command::SendTo, "SendTo"},         {Command::Copy, "Copy"},             {Command::Paste, "Paste"},
                 {Command::Wondras, "Wondras"}};
    shown();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        fakes.calls.clear();
        model().RunTopCommand(c.command);
        // The whole list is compared, so a command that raised a second event would fail here too.
        EXPECT_THAT(fakes.calls, ElementsAre(c.event));
    }

    model().SetColor(Red);
    fakes.calls.clear();
    model().RunTopCommand(Command::Palette);
    EXPECT_THAT(fakes.calls, ElementsAre("ShowColorPalette " + std::to_string(Red)));

    model().RunTopCommand(Command::NewDesign);
    EXPECT_EQ(fakes.callsStartingWith("NewGridDialog").size(), 1u);

    dab(1, 1);
    model().RunTopCommand(Command::Print);
    // Two snapshots: the blank design and the one that holds the dab.
    EXPECT_EQ(model().History().count(), 2u);
}
