/*
 * Checks what a frmWondra window does from Show() to its first usable page, and how its settings
 * pass from one run to the next. Show() sets up the first page while the window is busy, waits out
 * the splash and then checks the display, which can end the program. Settings have to be written
 * before Show() reads them, and a successful close writes them back. The fixture supplies fake
 * pages and records the waits; one test builds the program's own pages instead.
 */
#include "WondraFixture.h"
#include "app/DisplayCheck.h"
#include "core/model/clsColorLookup.h"
#include "core/ui/tests/ModalDialogDriver.h"
#include "grid/Grid.h"
#include "testsupport/TempDir.h"
#include "widgets/ZbTabStrip.h"
#include "widgets/ZbtoolBar.h"
#include "testsupport/NamedControl.h"

#include <QMenu>

using testsupport::named;
using testsupport::namedArray;

using Log = std::vector<std::string>;

namespace {

std::string shown(std::string text) {
    // The dialog's label breaks lines at line feeds.
    std::replace(text.begin(), text.end(), '\r', '\n');
    return text;
}

} // namespace

TEST_F(WondraTest, StartUpLoadsTheWindowWhileBusyAndShowsTheGridDesignPage) {
    ModalDialogDriver driver(ModalDialogDriver::pressOK);
    auto window = started();

    // Busy while the page set itself up, idle afterwards.
    EXPECT_FALSE(grid().enabledAtInitialize);
    // The fake page noted the pointer and the enabled state during its own set-up, because both
    // are back to normal once Show() returns.
    EXPECT_EQ(grid().pointerAtInitialize, modMain::HourglassPointer);
    EXPECT_TRUE(window->Enabled());
    EXPECT_EQ(window->MousePointer(), modMain::DefaultPointer);

    EXPECT_EQ(window->GridLineColor(), hex("#aaaaaa"));
    // 5% of the screen from its top-left corner, 90% of its size.
    EXPECT_EQ(window->geometry(), QRect(51, 38, 922, 691));
    ASSERT_EQ(named<ZbTabStrip>(*window, "ZbTabStrip1")->Tabs(), 5);
    const char* captions[] = {"Grid Design", "Art Work", "Mosaic", "Portfolio", "Presentation"};
    for (int16_t tab = 0; tab < 5; ++tab)
        EXPECT_EQ(named<ZbTabStrip>(*window, "ZbTabStrip1")->Caption(tab), captions[tab]);
    EXPECT_EQ(named<ZbTabStrip>(*window, "ZbTabStrip1")->SelectedTab(), 0);
    EXPECT_EQ(named<ZbTabStrip>(*window, "ZbTabStrip1")->BackColor(),
              named<ZbtoolBar>(*window, "ToolTopBar")->ButtonBackColor());
    EXPECT_TRUE(named<ZbtoolBar>(*window, "ToolLeftBar")->GoesDown());
    EXPECT_TRUE(named<ZbtoolBar>(*window, "ToolRightBar")->GoesDown());

    EXPECT_EQ(shownPage(*window), &grid());
    EXPECT_EQ(grid().initializations, 1);
    EXPECT_TRUE(grid().isVisible());
    // A braced list in a range-for needs elements of one type; mosaic() and portfolio() return
    // types of their own, hence the casts.
    for (FakePage* other :
         {&art(), static_cast<FakePage*>(&mosaic()), static_cast<FakePage*>(&portfolio()), &presentation()}) {
        EXPECT_EQ(other->initializations, 0);
        EXPECT_TRUE(other->isHidden());
    }
    EXPECT_EQ(helpContext(*window), 1020);
    EXPECT_TRUE(window->isVisible());

    // The splash wait: 100 ms steps until more than 5000 ms have passed.
    EXPECT_EQ(waits, std::vector<int16_t>(51, 100));
    EXPECT_TRUE(terminations.empty());
    EXPECT_TRUE(driver.seen.empty());
}

// Setting up the page moves the clock on by 6000 ms, past the 5000 ms limit before any waiting.
// One step is recorded all the same, so the loop waits first and compares the time afterwards.
TEST_F(WondraTest, AStartUpSlowerThanTheSplashStillWaitsOneStep) {
    auto window = make();
    grid().onInitialize = [this] { clock += 6000; };
    EXPECT_TRUE(window->Show());
    EXPECT_EQ(waits, std::vector<int16_t>{100});
}

// Too few colours give one message, a false result from Show() and exit code 1; a small screen
// gives a warning and the program runs on. 800x600 at 8 bits falls short on both counts but
// reports just the colours, since the program has already ended.
TEST_F(WondraTest, TheDisplayIsCheckedAfterTheSplash) {
    // The text does not name the depth it found, so the message made for 8 bits also serves the 15
    // bit case.
    const auto seriousProblem = ColorDepthProblem(8);
    const auto warning800 = ScreenSizeWarning(800, 600);
    ASSERT_TRUE(seriousProblem && warning800);
    const struct {
        platform::gui::ScreenMetrics screen;
        std::vector<std::string> messages; // title, then the text as the dialog shows it
        bool runs;
    } cases[] = {
        // Below 16 bits the program ends at once, before the size check.
        {{800, 600, 8}, {"Serious problem", shown(seriousProblem->message)}, false},
        {{1024, 768, 15}, {"Serious problem", shown(seriousProblem->message)}, false},
        {{800, 600, 32}, {"Warning", shown(warning800->message)}, true},
        {{1024, 600, 16}, {"Warning", shown(ScreenSizeWarning(1024, 600)->message)}, true},
        {{1024, 768, 16}, {}, true},
        {{1920, 1080, 24}, {}, true},
    };
    for (const auto& c : cases) {
        platform::gui::setScreenMetrics(c.screen);
        terminations.clear();
        ModalDialogDriver driver(ModalDialogDriver::pressOK);
        auto window = make();
        EXPECT_EQ(window->Show(), c.runs);
        std::vector<std::string> messages;
        for (const auto& seen : driver.seen)
            messages.insert(messages.end(), {seen.title, seen.message});
        EXPECT_EQ(messages, c.messages) << c.screen.widthPixels << "x" << c.screen.heightPixels;
        EXPECT_EQ(window->isVisible(), c.runs);
        EXPECT_EQ(terminations, c.runs ? std::vector<int>{} : std::vector<int>{1});
        // Ending at start-up writes no settings.
        EXPECT_EQ(modMain::ReadSetting("Global", "ColorScheme", "unset"), "unset");
        EXPECT_TRUE(window->Enabled());
    }
}

TEST(DisplayCheck, MessagesSeparateTheirLinesByALoneCarriageReturn) {
    EXPECT_FALSE(ColorDepthProblem(16));
    EXPECT_EQ(ColorDepthProblem(8)->title, "Serious problem");
    EXPECT_EQ(ColorDepthProblem(8)->message,
              "I'm sorry but Tesselo! needs your monitor to be set to use 16 bit color or better.\r\r"
              "Please adjust your display settings and try again.");
    EXPECT_FALSE(ScreenSizeWarning(1024, 768));
    EXPECT_EQ(ScreenSizeWarning(800, 600)->title, "Warning");
    EXPECT_EQ(ScreenSizeWarning(800, 600)->message,
              "Tesselo! works best if your screen is set to 1024x768 pixels or better. \r\r"
              "Your current screen setting is 800x600 pixels.\r\r"
              "Please adjust your display settings to get the best out of Tesselo!");
    // The width is enough here and the height alone falls short, which still brings the warning. A
    // whole number is printed without decimals, a fraction with them.
    EXPECT_NE(ScreenSizeWarning(1280, 720.5f)->message.find("1280x720.5 pixels."), std::string::npos);
}

TEST_F(WondraTest, WithoutSettingsTheWindowStartsInBlueSteelWithGridLinesAndTheLargestGrid) {
    auto window = started();
    EXPECT_EQ(colorScheme(*window), 0);
    EXPECT_TRUE(namedAction(*window, "mnuViewColorSet", 0)->isChecked());
    EXPECT_TRUE(namedAction(*window, "mnuViewShowGrid")->isChecked());
    EXPECT_TRUE(namedAction(*window, "mnuViewGridSizeSet", 3)->isChecked());
    EXPECT_FALSE(namedAction(*window, "mnuViewGridSizeSet", 1)->isChecked());
    EXPECT_EQ(mosaic().gridSize, 64);
    EXPECT_TRUE(mosaic().showGrid);
    EXPECT_EQ(windowBackColor(*window), hex("#D3D3E7"));
}

// Each choice differs from its default, scheme 2 from 0, lines off from on and grid index 1 from
// 3, so a second window that ignored the settings would fail.
TEST_F(WondraTest, SettingsAreWrittenAtExitAndReadAtTheNextStart) {
    {
        auto window = started();
        namedAction(*window, "mnuViewColorSet", 2)->trigger();
        namedAction(*window, "mnuViewShowGrid")->trigger(); // grid lines off
        namedAction(*window, "mnuViewGridSizeSet", 1)->trigger();
        ASSERT_TRUE(window->close());
    }
    EXPECT_EQ(modMain::ReadSetting("Global", "ColorScheme", ""), "2");
    EXPECT_EQ(modMain::ReadSetting("Global", "ShowGrid", ""), "False");
    EXPECT_EQ(modMain::ReadSetting("Global", "GridSize", ""), "1");

    auto window = make();
    EXPECT_TRUE(window->Show());
    EXPECT_EQ(colorScheme(*window), 2);
    EXPECT_TRUE(namedAction(*window, "mnuViewColorSet", 2)->isChecked());
    EXPECT_EQ(mosaic().gridSize, 16);
    EXPECT_FALSE(mosaic().showGrid);
    EXPECT_FALSE(namedAction(*window, "mnuViewShowGrid")->isChecked());
    EXPECT_TRUE(namedAction(*window, "mnuViewGridSizeSet", 1)->isChecked());
}

// The pages without grid lines clear "Show grid"'s check while they are
// shown; the setting keeps the user's choice all the same.
TEST_F(WondraTest, ShowGridIsSavedAsChosenWhicheverPageIsShownAtExit) {
    // Each stored value is tried on each tab: if the close saved the menu's check itself, a page
    // that clears it would turn "True" into "False".
    for (const char* stored : {"True", "False"})
        for (int16_t tab = 0; tab < modMain::PageCount; ++tab) {
            SCOPED_TRACE(std::string(stored) + ", closed on tab " + std::to_string(tab));
            modMain::WriteSetting("Global", "ShowGrid", stored);
            auto window = started();
            window->SelectTab(tab);
            ASSERT_TRUE(window->close());
            EXPECT_EQ(modMain::ReadSetting("Global", "ShowGrid", ""), stored);
        }

    // Chosen on a page without grid lines, whose check starts cleared.
    modMain::WriteSetting("Global", "ShowGrid", "False");
    auto window = started();
    window->SelectTab(modMain::PresentationTab);
    // The check was cleared, so this click turns it on, and the choice reaches the grid page
    // although another page is shown.
    namedAction(*window, "mnuViewShowGrid")->trigger();
    EXPECT_TRUE(grid().showGrid);
    // This page clears the check once more, so the choice has to be kept apart from it until the
    // close saves it.
    window->SelectTab(modMain::ArtWorkTab);
    ASSERT_TRUE(window->close());
    EXPECT_EQ(modMain::ReadSetting("Global", "ShowGrid", ""), "True");
}

// Follows the stored choice down to a pixel of the drawn design, which takes the program's own
// pages. The four rounds combine lines on and off with the start-up design and one opened from a
// file, because opening a design must not reset the choice.
TEST_F(WondraTest, ShowGridIsRestoredAtEveryStartWithOrWithoutADocument) {
    testsupport::TempDir dir;
    const std::string design = dir.file("design.vjDes");
    testsupport::writeFile(design, "Width=4\r\nHeight=4\r\nRow1=red");
    for (const bool shown : {false, true})
        for (const bool withDocument : {false, true}) {
            SCOPED_TRACE(std::string(shown ? "shown" : "hidden") + (withDocument ? ", with a document" : ""));
            modMain::WriteSetting("Global", "ShowGrid", shown ? "True" : "False");
            frmWondra::Environment program = environment();
            // Takes the place of the pages that environment() supplied; the cast to Grid& below
            // would throw std::bad_cast for a page of another type.
            program.pages = ProgramPages();
            frmWondra window(std::move(program));
            ASSERT_TRUE(window.Show());
            if (withDocument)
                window.OpenDesignFromFile(design);
            const GridDesign& grid = dynamic_cast<Grid&>(window.Page(modMain::GridDesignTab)).Design();
            EXPECT_EQ(namedAction(window, "mnuViewShowGrid")->isChecked(), shown);
            EXPECT_EQ(grid.ShowGrid(), shown);
            // The line between the first two cells.
            EXPECT_EQ(grid.View().point(grid.GridCellSize(), 1) == window.GridLineColor(), shown);
            ASSERT_TRUE(window.close());
            EXPECT_EQ(modMain::ReadSetting("Global", "ShowGrid", ""), shown ? "True" : "False");
        }
}

// The three settings are read independently: "abc" as the scheme still lets the grid settings
// through, and "maybe" keeps the lines on while scheme 1 and grid index 2 apply. For the grid
// size, "x" leaves the default of 64 pixels, "7" and "-1" end at 64 too, and "1.5" becomes index
// 2, which is 32.
TEST_F(WondraTest, ASettingThatCannotBeReadSkipsOnlyItsOwnStep) {
    const struct {
        const char* colorScheme;
        const char* showGrid;
        const char* gridSize;
        int32_t schemeIndex; // -1: no scheme applied, none checked
        bool gridLines;
        int32_t gridPixels;
    } cases[] = {
        {"abc", "False", "0", -1, false, 8}, {"1", "maybe", "2", 1, true, 32}, // "Show grid" keeps its check
        {"2", "0", "7", 2, false, 64}, // an index past the end takes the largest
        {"0", "True", "-1", 0, true, 64},    {"0", "True", "x", 0, true, 64},
        {"0", "True", "1.5", 0, true, 32}, // rounded half to even
        {"5", "True", "3", 5, true, 64},   // kept, though no scheme has that number
    };
    for (const auto& c : cases) {
        modMain::WriteSetting("Global", "ColorScheme", c.colorScheme);
        modMain::WriteSetting("Global", "ShowGrid", c.showGrid);
        modMain::WriteSetting("Global", "GridSize", c.gridSize);
        auto window = make();
        window->Show();
        const std::string label = std::string(c.colorScheme) + " " + c.showGrid + " " + c.gridSize;
        // Where no scheme was applied the window still reports its initial 0, whereas the unknown
        // 5 is reported as 5.
        EXPECT_EQ(colorScheme(*window), c.schemeIndex < 0 ? 0 : c.schemeIndex) << label;
        // For -1 and 5 no i matches, so all three items must be unchecked; for 0, 1 and 2 exactly
        // one is checked.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(namedAction(*window, "mnuViewColorSet", static_cast<size_t>(i))->isChecked(), i == c.schemeIndex)
                << label;
        EXPECT_EQ(mosaic().showGrid, c.gridLines) << label;
        EXPECT_EQ(mosaic().gridSize, c.gridPixels) << label;
        // Blue steel's colours stand for an unknown scheme.
        EXPECT_EQ(windowBackColor(*window), hex(c.schemeIndex == 1   ? "#E7D3D3"
                                                : c.schemeIndex == 2 ? "#D3E7D3"
                                                                     : "#D3D3E7"))
            << label;
    }
}
