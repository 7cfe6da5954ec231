/*
 * Drives a frmWondra window through its View menu and its close box, and checks the corner masks
 * by themselves. The fake pages log their calls, and takeLog() hands that log over and empties it,
 * so a test clears it just before the act it measures. Menu tests then look at colours, checks and
 * the log; closing tests look at the order of the pages' Terminate calls, the settings written and
 * the exit code left in terminations.
 */
#include "WondraFixture.h"
#include "app/CornerMasks.h"
#include "app/CornerPicture.h"
#include "core/model/clsColorLookup.h"
#include "core/ui/JobRunner.h"
#include "core/ui/modMainMessages.h"
#include "core/ui/tests/ModalDialogDriver.h"
#include "platform/gui/ColorValue.h"
#include "testsupport/JobTestSupport.h"
#include "testsupport/NamedControl.h"
#include "widgets/ZbTabStrip.h"
#include "widgets/ZbstatusBar.h"
#include "widgets/ZbtoolBar.h"
#include "widgets/ddMenu.h"

#include <QMenu>
#include <atomic>
#include <optional>

using testsupport::named;
using testsupport::namedArray;

using Log = std::vector<std::string>;

namespace {

// Packs the pixel into the int32_t form that hex() gives, so that the two can be compared
// directly.
int32_t pixel(const CornerPicture& corner, int x, int y) {
    const QColor color = corner.Picture().pixelColor(x, y);
    return platform::gui::colorValue(color.red(), color.green(), color.blue());
}

} // namespace

// The status text is set first because recolouring shows a message of its own, and the last check
// expects the earlier text back. Window, button, bar and border colours all differ, so a part that
// took the wrong one would fail.
TEST_F(WondraTest, ASchemeRecoloursEveryPartOfTheWindowAndKeepsTheStatusLine) {
    auto window = started();
    window->SetStatusText("Mosaic: rose.vjMos");
    namedAction(*window, "mnuViewColorSet", 1)->trigger(); // "Rosy"

    const int32_t windowColor = hex("#E7D3D3");
    const int32_t buttonColor = hex("#DCD2D2");
    const int32_t barColor = hex("#C7B3B3");
    const int32_t borderColor = hex("#ADA4A4");
    EXPECT_EQ(colorScheme(*window), 1);
    for (ZbtoolBar* bar : {named<ZbtoolBar>(*window, "ToolTopBar"), named<ZbtoolBar>(*window, "ToolLeftBar"),
                           named<ZbtoolBar>(*window, "ToolRightBar")})
        EXPECT_EQ(bar->ColorScheme(), 1);
    EXPECT_EQ(named<ZbstatusBar>(*window, "ZbstatusBar1")->ColorScheme(), 1);
    EXPECT_EQ(windowBackColor(*window), windowColor);
    EXPECT_EQ(window->centralWidget()->palette().color(QPalette::Window), platform::gui::toQColor(windowColor));
    for (FakePage* page : pages) {
        EXPECT_EQ(page->backColor, windowColor); // hidden pages too
        // The page noted this text at the moment its colour was set; by now the message has gone
        // again.
        EXPECT_EQ(page->statusAtBackColor, "Setting color scheme...");
    }
    EXPECT_EQ(named<ZbTabStrip>(*window, "ZbTabStrip1")->BackColor(), buttonColor);
    // Black of the mask takes the bars' colour; white and the grey rim the
    // window's.
    EXPECT_EQ(pixel(*named<CornerPicture>(*window, "picTopLeft"), 0, 0), barColor);
    // Row 0 of the mask starts with 13 black pixels, x = 0 to 12, so x = 13 is the first that is
    // not black.
    EXPECT_EQ(pixel(*named<CornerPicture>(*window, "picTopLeft"), 13, 0), windowColor); // rim
    EXPECT_EQ(pixel(*named<CornerPicture>(*window, "picTopLeft"), 15, 15), windowColor);
    // The other corners are mirror images, so the point to probe moves with them: the black (0, 0)
    // lies at (15, 0) here, at (15, 15) bottom right and at (0, 15) bottom left.
    EXPECT_EQ(pixel(*named<CornerPicture>(*window, "picTopRight"), 15, 0), barColor);
    EXPECT_EQ(pixel(*named<CornerPicture>(*window, "picBottomRight"), 15, 15), barColor);
    EXPECT_EQ(pixel(*named<CornerPicture>(*window, "picBottomLeft"), 0, 15), barColor);
    EXPECT_EQ(pixel(*named<CornerPicture>(*window, "picBottomLeft"), 15, 0), windowColor);
    for (ddMenu* dropDown : {named<ddMenu>(*window, "ddMenuMove"), named<ddMenu>(*window, "ddMenuWondra"),
                             named<ddMenu>(*window, "ddMenuGridSize"), named<ddMenu>(*window, "ddMenuShowGrid"),
                             named<ddMenu>(*window, "ddMenuThumbSize")}) {
        EXPECT_EQ(dropDown->BackColor(), barColor);
        EXPECT_EQ(dropDown->ActiveColor(), buttonColor);
        EXPECT_EQ(dropDown->ShadowColor(), borderColor);
    }
    EXPECT_FALSE(namedAction(*window, "mnuViewColorSet", 0)->isChecked());
    EXPECT_TRUE(namedAction(*window, "mnuViewColorSet", 1)->isChecked());
    EXPECT_FALSE(namedAction(*window, "mnuViewColorSet", 2)->isChecked());
    EXPECT_EQ(window->StatusText(), "Mosaic: rose.vjMos");
}

TEST_F(WondraTest, AnUnknownSchemeKeepsTheColoursAndChecksNoScheme) {
    // Only the settings name a scheme the View menu does not have. The
    // window is in Minty green when it reads the settings, so that keeping
    // its colours differs from falling back to the first scheme.
    modMain::WriteSetting("Global", "ColorScheme", "5");
    auto window = make();
    namedAction(*window, "mnuViewColorSet", 2)->trigger(); // "Minty green"
    ASSERT_TRUE(window->Show());
    const int32_t mintyWindow = hex("#D3E7D3");
    EXPECT_EQ(colorScheme(*window), 5);
    EXPECT_EQ(named<ZbstatusBar>(*window, "ZbstatusBar1")->ColorScheme(), 5);
    EXPECT_EQ(windowBackColor(*window), mintyWindow);
    for (FakePage* page : pages)
        EXPECT_EQ(page->backColor, mintyWindow);
    EXPECT_EQ(named<ZbtoolBar>(*window, "ToolTopBar")->WindowBackColor(), mintyWindow);
    EXPECT_EQ(named<ZbtoolBar>(*window, "ToolLeftBar")->BackFillColor(), hex("#B3C7B3"));
    EXPECT_EQ(named<ZbTabStrip>(*window, "ZbTabStrip1")->BackColor(), hex("#D2DCD2"));
    EXPECT_EQ(named<ddMenu>(*window, "ddMenuMove")->BackColor(), hex("#B3C7B3"));
    EXPECT_EQ(pixel(*named<CornerPicture>(*window, "picTopLeft"), 0, 0), hex("#B3C7B3"));
    for (QAction* item : namedArray<QAction>(*window, "mnuViewColorSet"))
        EXPECT_FALSE(item->isChecked());
    ASSERT_TRUE(window->close());
    // The unknown number is saved as it came, not replaced by 2 or 0.
    EXPECT_EQ(modMain::ReadSetting("Global", "ColorScheme", ""), "5");
}

TEST_F(WondraTest, GridSizeIsOfferedOnlyOnTheMosaicPage) {
    auto window = started();
    for (int16_t tab = 0; tab < 5; ++tab) {
        window->SelectTab(tab);
        // Shown on purpose, so that finding it hidden below proves that aboutToShow put it away; a
        // drop-down that was never open would pass without that.
        named<ddMenu>(*window, "ddMenuGridSize")->show();
        emit namedMenu(*window, "mnuView")->aboutToShow();
        EXPECT_EQ(namedMenu(*window, "mnuViewGridSize")->isEnabled(), tab == 2) << tab;
        EXPECT_TRUE(named<ddMenu>(*window, "ddMenuGridSize")->isHidden());
    }
}

// Both pages get the new state whichever tab is open, but UpdateGrid goes just to the page on
// show: tab 0 redraws Grid, tab 2 redraws Mosaic, and tab 1 redraws neither.
TEST_F(WondraTest, ShowGridSetsBothPagesAndRedrawsOnlyTheShownOnesGrid) {
    auto window = started();
    const struct {
        int16_t tab;
        Log expected; // after the check went from on to off
    } cases[] = {
        {1, {"Grid SetShowGrid false", "Mosaic SetShowGrid false"}},
        {0, {"Grid SetShowGrid false", "Mosaic SetShowGrid false", "Grid UpdateGrid"}},
        {2, {"Grid SetShowGrid false", "Mosaic SetShowGrid false", "Mosaic UpdateGrid"}},
    };
    QAction* showGrid = namedAction(*window, "mnuViewShowGrid");
    for (const auto& c : cases) {
        window->SelectTab(c.tab);
        // Pages without grid lines clear this check when they are selected, so each case puts it
        // back. QAction::setChecked() does not emit triggered, so the click is still to come.
        showGrid->setChecked(true);
        takeLog();
        showGrid->trigger();
        EXPECT_FALSE(showGrid->isChecked());
        EXPECT_EQ(takeLog(), c.expected) << c.tab;
    }
}

// The cell size doubles with the menu index: 0 gives 8, 1 gives 16, 2 gives 32 and 3 gives 64. The
// size must reach the page before UpdateGrid, or the redraw would still use the old cells.
TEST_F(WondraTest, AGridSizeGivesTheMosaicItsCellsAndRedrawsItsGridOnce) {
    auto window = started();
    takeLog();
    namedAction(*window, "mnuViewGridSizeSet", 0)->trigger(); // "Small"
    EXPECT_EQ(takeLog(), (Log{"Mosaic SetGridSize 8", "Mosaic UpdateGrid"}));
    EXPECT_EQ(mosaic().gridSize, 8);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(namedAction(*window, "mnuViewGridSizeSet", i)->isChecked(), i == 0);
    namedAction(*window, "mnuViewGridSizeSet", 2)->trigger();
    EXPECT_EQ(mosaic().gridSize, 32);
}

// Mosaic refuses, so Portfolio and Presentation are not asked, no settings are written and no exit
// is recorded. The second close starts again at Grid instead of going on after Mosaic.
TEST_F(WondraTest, ClosingAsksThePagesInOrderAndStopsAtTheFirstThatSaysNo) {
    auto window = started();
    mosaic().terminates = false;
    takeLog();
    EXPECT_FALSE(window->close());
    EXPECT_EQ(takeLog(), (Log{"Grid Terminate", "Art Terminate", "Mosaic Terminate"}));
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(terminations.empty());
    // ReadSetting() returns its last argument when the key is absent, so "unset" means that
    // nothing was written.
    EXPECT_EQ(modMain::ReadSetting("Global", "ColorScheme", "unset"), "unset");

    mosaic().terminates = true;
    EXPECT_TRUE(window->close());
    EXPECT_EQ(takeLog(), (Log{"Grid Terminate", "Art Terminate", "Mosaic Terminate", "Portfolio Terminate",
                              "Presentation Terminate"}));
    EXPECT_EQ(window->StatusText(), "Tesselo! is stopping...");
    EXPECT_EQ(modMain::ReadSetting("Global", "ColorScheme", "unset"), "0");
    EXPECT_EQ(modMain::ReadSetting("Global", "ShowGrid", "unset"), "True");
    EXPECT_EQ(modMain::ReadSetting("Global", "GridSize", "unset"), "3");
    EXPECT_EQ(terminations, std::vector<int>{0});
    // The window has let go of its page: an unknown tab shows none again.
    window->SelectTab(9);
    EXPECT_EQ(takeLog(), Log{});
}

// OK saves and then closes, but a failed save keeps the window open just as Cancel does, so the
// work is not lost. No closes without a Save call. Only the portfolio is dirty, hence one question
// per close.
TEST_F(WondraTest, UnsavedWorkIsOfferedForSavingBeforeTheProgramCloses) {
    const struct {
        void (*answer)(frmDialog&);
        bool saveSucceeds;
        bool closes;
        Log portfolioCalls;
    } cases[] = {
        {ModalDialogDriver::pressOK, true, true, {"Portfolio Terminate", "Portfolio Save"}},
        {ModalDialogDriver::pressOK, false, false, {"Portfolio Terminate", "Portfolio Save"}}, // save failed
        {ModalDialogDriver::pressNo, true, true, {"Portfolio Terminate"}},
        {ModalDialogDriver::pressCancel, true, false, {"Portfolio Terminate"}},
    };
    for (const auto& c : cases) {
        terminations.clear();
        auto window = started();
        portfolio().dirty = true;
        portfolio().saveSucceeds = c.saveSucceeds;
        takeLog();
        ModalDialogDriver driver(c.answer);
        EXPECT_EQ(window->close(), c.closes);
        ASSERT_EQ(driver.seen.size(), 1u);
        EXPECT_EQ(driver.seen[0].title, "Unsaved changes");
        Log portfolioCalls;
        for (const auto& call : takeLog())
            if (call.rfind("Portfolio", 0) == 0)
                portfolioCalls.push_back(call);
        EXPECT_EQ(portfolioCalls, c.portfolioCalls);
        EXPECT_EQ(terminations, c.closes ? std::vector<int>{0} : std::vector<int>{});
        EXPECT_EQ(window->isVisible(), !c.closes);
    }
}

// The close box cancels a running job, but the close itself and its question are put off until the
// job has returned and nobody holds the window busy. The second case keeps a BusyGuard alive
// beyond Run() to show that the end of the job alone is not enough.
TEST_F(WondraTest, AWindowClosedDuringAJobStopsTheJobAndThenClosesWithItsQuestions) {
    const struct {
        const char* what;
        bool busyAfterTheJob; // the job's caller still busy when it has returned
    } cases[] = {{"the close box", false}, {"the close box, the caller busy a while after the job", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        terminations.clear();
        auto window = started();
        portfolio().dirty = true;
        ModalDialogDriver driver(ModalDialogDriver::pressNo); // close without saving
        std::atomic<bool> jobStarted = false;
        std::atomic<bool> closed = false;
        jobtest::Poll poll([&] {
            if (jobStarted)
                jobtest::pressCloseBox(*window);
            return closed = jobStarted.load();
        });
        {
            // Declared before the runner, so it is released after it, at the end of the block.
            // Left empty, it does not make the window busy.
            std::optional<modMain::BusyGuard> caller;
            if (c.busyAfterTheJob)
                caller.emplace(*window);
            modMain::JobRunner jobs(window.get(), window.get());
            int stepsRun = 0;
            EXPECT_EQ(jobs.Run({[&](modMain::JobSteps& steps) {
                ++stepsRun;
                jobStarted = true;
                jobtest::waitFor(closed);
                // Next() does not come back once the job is cancelled, so the count below is not
                // reached and stepsRun stays at 1.
                steps.Next();
                ++stepsRun;
            }}).State(),
                      platform::Ending::Cancelled);
            EXPECT_EQ(stepsRun, 1);
            EXPECT_TRUE(driver.seen.empty()) << "nothing asked while the job ran";
            if (c.busyAfterTheJob)
                QCoreApplication::processEvents();
            EXPECT_TRUE(driver.seen.empty()) << "nothing asked while the window is busy";
            EXPECT_TRUE(terminations.empty());
        }
        // The block has ended and with it the busy state, so the event loop can now carry out the
        // postponed close. The second round handles events that the first one posted.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        ASSERT_EQ(driver.seen.size(), 1u);
        EXPECT_EQ(driver.seen[0].title, "Unsaved changes");
        EXPECT_EQ(terminations, std::vector<int>{0});
        EXPECT_FALSE(window->isVisible());
    }
}

// The masks are numbered clockwise: 1 top left, 2 top right, 3 bottom right, 4 bottom left. A row
// of mask 1 reads black, then one to three grey pixels, then white up to the edge.
TEST(CornerMasks, TheTopLeftMaskFollowsItsRowsAndTheOthersAreItsMirrors) {
    const QImage topLeft = CornerMask(1);
    ASSERT_EQ(topLeft.size(), QSize(16, 16));
    // Length of the black run in rows 0 to 15: 13 pixels at the top, 3 in rows 7 and 8, none from
    // row 12 on.
    const int black[] = {13, 11, 9, 7, 6, 5, 4, 3, 3, 2, 1, 1, 0, 0, 0, 0};
    for (int y = 0; y < 16; ++y) {
        int x = 0;
        while (x < 16 && topLeft.pixel(x, y) == qRgb(0, 0, 0))
            ++x;
        EXPECT_EQ(x, black[y]) << "row " << y;
        int grey = 0;
        while (x < 16 && topLeft.pixel(x, y) != qRgb(255, 255, 255) && topLeft.pixel(x, y) != qRgb(0, 0, 0)) {
            ++grey;
            ++x;
        }
        EXPECT_GE(grey, 1) << "row " << y;
        EXPECT_LE(grey, 3) << "row " << y;
        for (; x < 16; ++x)
            EXPECT_EQ(topLeft.pixel(x, y), qRgb(255, 255, 255)) << x << "," << y;
    }
    EXPECT_EQ(CornerMask(2), topLeft.mirrored(true, false));
    EXPECT_EQ(CornerMask(3), topLeft.mirrored(true, true));
    EXPECT_EQ(CornerMask(4), topLeft.mirrored(false, true));
    EXPECT_TRUE(CornerMask(5).isNull());
}
