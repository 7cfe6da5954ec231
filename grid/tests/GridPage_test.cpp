// The design page: its controls and their places, the window's tool bars,
// colours, the pictures it gives and takes, and the maker.
#include "core/model/DesignContainer.h"
#include "core/ui/Jobs.h"
#include "core/ui/tests/ModalDialogDriver.h"
#include "grid/Palette.h"
#include "grid/tests/GridPageFixture.h"
#include "layout/ZbscrollPanel.h"
#include "testsupport/BuiltImageServer.h"

#include <QGroupBox>
#include <QLabel>
#include <QSignalSpy>
#include <gmock/gmock.h>

using ::testing::Contains;
using namespace gridcolors;

namespace {

// The separators of a programmed bar, by index.
std::vector<int> separatorsOf(const FakeToolBar& bar) {
    std::vector<int> found;
    // Separators take up a slot like any button, so an index found here is also the number that
    // ToolTopSelect, ToolLeftSelect and ButtonDisabled use for that place on the bar.
    for (size_t i = 0; i < bar.buttons.size(); ++i)
        if (bar.buttons[i].separator)
            found.push_back(static_cast<int>(i));
    return found;
}

// The mask drops the alpha byte, so a white pixel counts whether the picture has an alpha channel
// or not. The search ends at the first hit; an empty image has none.
bool hasPureWhite(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF)
                return true;
    return false;
}

} // namespace

TEST_F(GridPageTest, ThePanelFillsThePageAndFollowsItsSize) {
    shown();
    EXPECT_EQ(ZbscrollPanel1().geometry(), page().contentsRect());
    // The frame starts at 240 and is 526 wide, so it ends at 766. That fits in the fixture's page
    // width of 1000 but not in 420, which is what brings the horizontal scroll bar out.
    page().resize(420, 300);
    EXPECT_EQ(ZbscrollPanel1().geometry(), QRect(0, 0, 420, 300));
    // The design frame reaches beyond the panel now: it scrolls.
    EXPECT_TRUE(ZbscrollPanel1()
                    .findChild<QWidget*>("Zb_HScroll1")
                    ->isVisibleTo(&ZbscrollPanel1()));
}

TEST_F(GridPageTest, TheFirstShowLoadsABlankDesignInTheFrameAndProgramsTheWindowsBars) {
    shown();
    EXPECT_EQ(frGrid().title(), "Your design (8x8)");
    // Eight cells of 62 pixels take 496, and the view is one pixel larger than its cells: 497.
    EXPECT_EQ(view().geometry(), QRect(15, 15, 497, 497));
    EXPECT_EQ(named<QWidget>(page(), "shpBack")->geometry(), QRect(23, 23, 493, 493));
    EXPECT_EQ(frGrid().geometry(), QRect(240, 0, 526, 526));
    EXPECT_EQ(named<QGroupBox>(page(), "frCurrentColor")->geometry(), QRect(2, 0, 81, 51));
    EXPECT_EQ(picCurrentTool().geometry(), QRect(24, 14, 32, 32));
    EXPECT_EQ(Palette1().pos(), QPoint(0, 54));
    // The view shows the design with its grid lines.
    EXPECT_EQ(shownAt(at(3, 3)), rgb(LightSteelBlue));
    // Cells are 62 pixels wide, so x = 62 is the first pixel of the second column, where a grid
    // line runs; y = 100 lies between the lines at 62 and 124.
    EXPECT_EQ(shownAt({62, 100}), rgb(GridLine));
    // Both lists are exact and in order: the window is disabled and given pointer 11 while the
    // design is made, then both are undone and the status text is emptied. One extra text or call
    // fails the test.
    EXPECT_THAT(window.statusTexts, ::testing::ElementsAre("Creating a new pattern...", ""));
    EXPECT_THAT(window.calls, ::testing::ElementsAre("SetEnabled false", "SetMousePointer 11", "SetEnabled true",
                                                     "SetMousePointer 0"));

    // The counts include the separators: 12 places with 3 separators leave nine buttons, and 16
    // with 4 leave twelve.
    ASSERT_EQ(window.toolTop.Buttons(), 12);
    EXPECT_EQ(separatorsOf(window.toolTop), std::vector<int>({3, 7, 10}));
    ASSERT_EQ(window.toolLeft.Buttons(), 16);
    EXPECT_EQ(separatorsOf(window.toolLeft), std::vector<int>({0, 5, 11, 14}));
    // The page has no buttons for the right bar, yet it must still set the count to zero, or
    // another page's buttons would stay there.
    EXPECT_THAT(window.toolRight.calls, Contains("Buttons 0"));
    for (const FakeToolBar* bar : {&window.toolTop, &window.toolLeft})
        for (const FakeToolBar::Button& button : bar->buttons)
            if (!button.separator) {
                // Names the button in the failure message, which would otherwise not tell which
                // turn of the loop failed.
                SCOPED_TRACE(button.toolTip);
                EXPECT_EQ(button.picture.image().size(), QSize(24, 24));
            }
    EXPECT_EQ(window.toolTop.buttons[11].toolTip, "Wondras!");
    EXPECT_EQ(window.toolLeft.buttons[15].toolTip, "Show/Hide grid");
    // Places 12 and 13 are Undo and Redo. The first load leaves nothing to step back or forward
    // to.
    EXPECT_TRUE(window.toolLeft.ButtonDisabled(12));
    EXPECT_TRUE(window.toolLeft.ButtonDisabled(13));

    // The strip shows the shared palette, and its first colour is the one
    // to draw with.
    EXPECT_EQ(Palette1().LastIndex(),
              static_cast<int32_t>(dozudor.CurrentPalette().size()) - 1);
    EXPECT_EQ(page().CurrentColor(), Palette1().CurrentColor);
    EXPECT_EQ(picCurrentColor().toolTip().toStdString(), page().Design().CurrentColorText());
    // A bitmap cursor means that a tool's own pointer is already set: the page starts with the
    // pen.
    EXPECT_EQ(view().cursor().shape(), Qt::BitmapCursor);
}

TEST_F(GridPageTest, BackColourReachesThePanelFramesAndStripAndTheToolIconsWhite) {
    // The colour must not be pure white, or the icon check below could not tell a replaced white
    // from one left in place.
    const int32_t rosy = 0xE0E0FF;
    // Set before the first show on purpose: the tool icon does not exist yet, so the page has to
    // remember the colour and use it when the icon is made.
    page().SetBackColor(rosy);
    EXPECT_EQ(page().BackColor(), rosy);
    EXPECT_EQ(ZbscrollPanel1().BackColor(), rosy);
    EXPECT_EQ(Palette1().BackColor(), rosy);
    for (QWidget* frame : {&frGrid(), named<QGroupBox>(page(), "frCurrentTool"),
                           named<QGroupBox>(page(), "frCurrentColor")})
        EXPECT_EQ(frame->palette().color(QPalette::Window).rgb(), rgb(rosy));
    // No tool before the first show: no icon.
    EXPECT_TRUE(picCurrentTool().pixmap().isNull());

    shown();
    const QImage icon = picCurrentTool().pixmap().toImage();
    ASSERT_EQ(icon.size(), QSize(24, 24));
    // Taken together, these two checks show that white was replaced by the back colour, not just
    // removed: no white is left, and the corner pixel has exactly that colour.
    EXPECT_FALSE(hasPureWhite(icon));
    EXPECT_EQ(icon.pixel(0, 0), rgb(rosy));
    page().ToolLeftSelect(GridDesign::BoxTool);
    EXPECT_NE(picCurrentTool().pixmap().toImage(), icon);
}

TEST_F(GridPageTest, TheToolBarsButtonsRaiseTheEventsAsSignals) {
    shown();
    std::vector<std::string> raised;
    // The inner lambda takes the name by value, because the parameter is gone by the time a signal
    // calls it; the list is taken by reference so that all the handlers add to the same one.
    const auto note = [&](const char* name) { return [&raised, name] { raised.push_back(name); }; };
    QObject::connect(&page(), &Grid::OpenDesign, note("OpenDesign"));
    QObject::connect(&page(), &Grid::SaveDesign, note("SaveDesign"));
    QObject::connect(&page(), &Grid::Print, note("Print"));
    QObject::connect(&page(), &Grid::SendTo, note("SendTo"));
    QObject::connect(&page(), &Grid::Copy, note("Copy"));
    QObject::connect(&page(), &Grid::Paste, note("Paste"));
    QObject::connect(&page(), &Grid::Wondras, note("Wondras"));
    QObject::connect(&page(), &Grid::ShowGridEvent, note("ShowGrid"));
    QObject::connect(&page(), &Grid::ShowColorPalette,
                     [&](int32_t& color) { raised.push_back("ShowColorPalette " + std::to_string(color)); });
    // The range also takes in the separators 3, 7 and 10 and the number 12, one past the last
    // button. The exact list below shows that these raise nothing. Number 5 is left out because it
    // opens the dialog instead of raising an event.
    for (int32_t tool = 0; tool <= 12; ++tool)
        if (tool != 5)
            page().ToolTopSelect(tool);
    page().ToolLeftSelect(GridDesign::ShowGridButton);
    EXPECT_THAT(raised, ::testing::ElementsAre("OpenDesign", "SaveDesign", "Print", "SendTo",
                                               "ShowColorPalette " + std::to_string(page().CurrentColor()), "Copy",
                                               "Paste", "Wondras", "ShowGrid"));

    // "New design" asks the dialog, seeded with the present design.
    newGridDialog.answer = ScriptedNewGridDialog::Answer{12, 5, Red};
    page().ToolTopSelect(5);
    EXPECT_EQ(newGridDialog.asked, 1);
    EXPECT_EQ(frGrid().title(), "Your design (12x5)");
    // Five rows of twelve: this would fail if width and height were swapped, or if a cell missed
    // the fill colour.
    EXPECT_EQ(cells(Red), std::vector<std::string>(5, "############"));
}

TEST_F(GridPageTest, TheSwatchAndTheFrameAndTheBackgroundTellTheStatus) {
    shown();
    std::vector<std::string> updates;
    QObject::connect(&page(), &Grid::StatusUpdate, [&](std::string& status) { updates.push_back(status); });
    page().SetColor(Red);
    QTest::mouseMove(&picCurrentColor(), {5, 5});
    QTest::mouseMove(&frGrid(), {5, 5});
    QTest::mouseMove(&ZbscrollPanel1(), {5, 300});
    // One update comes for each move. The frame and the background send an empty text, which takes
    // the swatch's text away once the pointer has left it.
    EXPECT_THAT(updates, ::testing::ElementsAre("Current color: red", "", ""));
    EXPECT_EQ(picCurrentColor().toolTip(), "red");
    EXPECT_EQ(picCurrentColor().palette().color(QPalette::Window).rgb(), rgb(Red));
}

TEST_F(GridPageTest, DialogToolsReachTheDialogsOnThePagesDesign) {
    shown();
    // The pen and the shape tools have pointers of their own.
    const QImage penPointer = view().cursor().pixmap().toImage();
    page().ToolLeftSelect(GridDesign::LineTool);
    EXPECT_EQ(view().cursor().shape(), Qt::BitmapCursor);
    // Both pointers are bitmap cursors, so the shape cannot tell them apart and the pictures have
    // to be compared.
    EXPECT_NE(view().cursor().pixmap().toImage(), penPointer);

    // Relies on the five dialog tools having consecutive numbers, from text to gradient.
    for (int32_t tool = GridDesign::TextTool; tool <= GridDesign::GradientTool; ++tool)
        page().ToolLeftSelect(tool);
    // The size after "on" is read from the design the dialogs were made with, and the one before
    // it is what the page passed in. The text and symbol dialogs are given a stamp and no size, so
    // they show only the first kind.
    EXPECT_THAT(dialogCalls, ::testing::ElementsAre("Text on 8x8", "Dings on 8x8", "Symmetry 8x8 on 8x8",
                                                    "Roll 8x8 on 8x8", "Gradient 8x8 on 8x8"));
    // The text and symbol tools leave the arrow over the view.
    EXPECT_FALSE(view().testAttribute(Qt::WA_SetCursor));
}

TEST_F(GridPageTest, WithoutDrawingDialogsTheDialogToolsDoNothing) {
    // Has to come before shown(), since the page is made once, at its first use, and the flag is
    // read only then.
    withDrawingDialogs = false;
    shown();
    for (int32_t tool = GridDesign::TextTool; tool <= GridDesign::GradientTool; ++tool)
        page().ToolLeftSelect(tool);
    EXPECT_TRUE(dialogCalls.empty());
    // Still a bitmap pointer: without dialogs the tools do not switch the view to the arrow, as
    // they do in the test above.
    EXPECT_EQ(view().cursor().shape(), Qt::BitmapCursor);
}

TEST_F(GridPageTest, ThePatternComesBackUnchanged) {
    shown();
    page().SetColor(Red);
    page().ToolLeftSelect(GridDesign::BoxTool);
    // Press and release on one cell make a box of a single cell, enough to leave the design with
    // unsaved changes.
    press(0, 0);
    release(0, 0);
    const std::string pattern = page().Pattern();
    const std::vector<std::string> before = cells(Red);

    // The box is not saved: each new design asks, and is told not to save.
    ModalDialogDriver driver(ModalDialogDriver::pressNo);
    page().CreateNewGrid(); // cancelled: nothing changes
    EXPECT_EQ(page().Pattern(), pattern);
    int16_t width = 3, height = 3;
    int32_t color = Blue;
    page().CreateNewGrid(width, height, color);
    EXPECT_EQ(frGrid().title(), "Your design (3x3)");
    // Two questions for two calls: the first is asked even though the new design is then
    // cancelled, and answering no does not mark the design as saved, so the second call asks
    // again.
    ASSERT_EQ(driver.seen.size(), 2u);
    EXPECT_EQ(driver.seen[0].message, "Save the changes to this design?");

    // The design is 3 x 3 and blue by now, so the pattern has to bring back the size as well as
    // the cells.
    page().SetPattern(pattern);
    EXPECT_EQ(page().Pattern(), pattern);
    EXPECT_EQ(cells(Red), before);
    EXPECT_EQ(frGrid().title(), "Your design (8x8)");

    // A width of zero makes the whole pattern unusable: the code goes to reportError and the
    // design stays as it was. The exact list also shows that the good pattern above reported
    // nothing.
    page().SetPattern("Width=0\r\nHeight=2\r\n");
    EXPECT_EQ(reportedErrors, std::vector<int16_t>({30}));
    EXPECT_EQ(page().Pattern(), pattern);
}

TEST_F(GridPageTest, AChangedDesignIsOfferedForSavingBeforeTheProgramEnds) {
    // Save runs the page's SaveDesign event, whose handler saves the design
    // (or not, when its file dialog is cancelled).
    bool saving = true;
    QObject::connect(&page(), &Grid::SaveDesign, [&] {
        if (saving)
            page().MarkSaved();
    });
    const struct {
        const char* name;
        std::function<void(frmDialog&)> answer;
        // Says whether the SaveDesign handler marks the design as saved; mayEnd is the answer then
        // expected from Terminate.
        bool savingWorks;
        bool mayEnd;
    } cases[] = {
        {"cancel", ModalDialogDriver::pressCancel, true, false},
        {"don't save", ModalDialogDriver::pressNo, true, true},
        {"save", ModalDialogDriver::pressOK, true, true},
        {"save, its file dialog cancelled", ModalDialogDriver::pressOK, false, false},
    };
    shown();
    EXPECT_TRUE(page().Terminate()); // nothing changed: no question
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a saved design, because cancelling or declining to save leaves the
        // changes of the case before unsaved.
        page().MarkSaved();
        // Flipping the lowest bit of each colour byte gives a colour that differs from the cell's
        // present one, so the dab is a real change in every round. For example, 0x00FF00 becomes
        // 0x01FE01, and the next round turns it back.
        page().SetColor(page().Design().Design().point(1, 1) ^ 0x010101);
        press(1, 1);
        release(1, 1);
        ASSERT_TRUE(page().Dirty());
        saving = c.savingWorks;
        // Made anew in each round, so that its list of seen dialogs covers this case only.
        ModalDialogDriver driver(c.answer);
        // Choosing to save is not enough to end: when the handler leaves the design unsaved,
        // Terminate still answers false.
        EXPECT_EQ(page().Terminate(), c.mayEnd);
        EXPECT_EQ(driver.seen.size(), 1u);
    }
}

// The page with the image server that the build made.
class GridPageWithServerTest : public GridPageTest {
protected:
    // Runs after the fixture is built but before the first call of page(), which is when the
    // connection is handed to the page. Replacing it later would have no effect on a page already
    // made.
    void SetUp() override {
        ASSERT_TRUE(testsupport::registerBuiltImageServer());
        connection = std::make_shared<core::LumexaConnection>();
    }
};

TEST_F(GridPageWithServerTest, ItsOwnPictureWrittenBackChangesNoCell) {
    shown();
    page().SetColor(Red);
    press(2, 5);
    release(2, 5);
    const QImage before = page().Workpicture().image();
    ASSERT_TRUE(page().SetWorkpicture(page().Workpicture()));
    // Comparing images also compares their formats, so the picture that comes back is first
    // converted to the format of the earlier one.
    EXPECT_EQ(page().Workpicture().image().convertToFormat(before.format()), before);
    EXPECT_TRUE(reportedErrors.empty());
}

TEST_F(GridPageWithServerTest, ThePrintPictureIsTheDesignAtTheViewsSizeWithoutLines) {
    shown();
    const struct {
        int16_t width, height;
        // Cells are square, and one pixel is added to each side: 8 x 62 + 1 = 497, and for 10 x 40
        // cells of 12 pixels 121 by 481.
        QSize size;
    } cases[] = {{8, 8, {497, 497}}, {10, 40, {121, 481}}};
    for (const auto& c : cases) {
        int16_t width = c.width, height = c.height;
        int32_t color = Green;
        page().CreateNewGrid(width, height, color);
        modMain::InlineJobs inPlace;
        // The page hands out work to be run, not a finished picture, so the test runs it here to
        // get the result.
        const QImage printed = (*modMain::RunForResult(inPlace, *page().PrintPictureWork())).image();
        EXPECT_EQ(printed.size(), c.size);
        EXPECT_EQ(printed.pixel(0, 0) & 0xFFFFFF, rgb(Green) & 0xFFFFFF); // where the view has a grid line
    }
    // The view's own picture keeps its lines.
    EXPECT_EQ(page().GridPicture().image().pixel(0, 0) & 0xFFFFFF, rgb(GridLine) & 0xFFFFFF);
}

TEST(GridPageMakerTest, ThePageWorksOnTheWindowsRolesAndPalette) {
    // This test does without the fixture, so it sets the scale itself and has to put it back at
    // the end.
    platform::gui::setTwipsPerPixel(15);
    FakeMainWindow window;
    FakePageContext context(window);
    context.ownPalette.name = "Mine";
    context.ownPalette.colors = {{Red, "red"}, {Blue, "blue"}};
    ScriptedNewGridDialog newGridDialog;
    {
        // No dialog maker and no error handler are given: the page must come up without them. The
        // inner block destroys the page before the scale is reset, in the same order as the
        // fixture's destructor.
        std::unique_ptr<Grid> page = MakeGridPage(context.context, {.newGridDialog = &newGridDialog});
        page->Initialize();
        // The palette strip shows the window's palette.
        EXPECT_EQ(named<QGroupBox>(*page, "frPal")->title(), "Palette (Mine)");
        // Two colours in the palette, so the last index is 1.
        EXPECT_EQ(named<Palette>(*page, "Palette1")->LastIndex(), 1);
        EXPECT_EQ(window.toolTop.Buttons(), 12);
        EXPECT_EQ(window.statusTexts.front(), "Creating a new pattern...");
        EXPECT_THAT(window.calls, Contains("SetEnabled false"));
        // The last call restores the pointer, so the window is not left looking busy.
        EXPECT_EQ(window.calls.back(), "SetMousePointer 0");
        EXPECT_FALSE(page->WorkpictureIsArtWork());
        EXPECT_EQ(&page->PageWidget(), page.get());
    }
    platform::gui::setTwipsPerPixel(0);
}
