// The five drop-down menus: their items, greying, placement and commands,
// on fake tool bars and states.
#include "WondraFixture.h"
#include "app/DropDownMenus.h"
#include "core/ui/tests/FakeToolBar.h"
#include "platform/widgets/TwipsGeometry.h"
#include "widgets/ddMenu.h"
#include "testsupport/NamedControl.h"

#include <QAction>
#include <gtest/gtest.h>

using testsupport::named;
using testsupport::namedArray;

namespace {

using Greying = std::vector<bool>;

// Reads the whole menu into one vector, true for a greyed item, so a comparison also fails when
// the number of items is wrong.
Greying greying(const ddMenu& menu) {
    Greying disabled;
    for (int16_t i = 0; i < menu.Items(); ++i)
        disabled.push_back(menu.ItemDisabled(i));
    return disabled;
}

// Left and top only, in twips; the size of the widget is not compared.
std::pair<double, double> place(const QWidget& widget) {
    const platform::gui::TwipsRect at = platform::gui::geometryTwips(widget);
    return {at.left, at.top};
}

// Builds the menus on two bars and two fake tool bars, with plain fields as the state they read
// and run as the record of the commands they give. A test changes a field, shows or clicks a menu,
// then looks at the menu or at takeRun(). Each test gets a new fixture, so greying and fields do
// not carry over.
class DropDownMenusTest : public testing::Test {
public:
    static void SetUpTestSuite() { testsupport::registerBuiltImageServer(); }

    void SetUp() override {
        // Comes before the geometry calls, which convert with it. At 15 twips to a pixel each
        // figure below is a whole number of pixels, such as 660 / 15 = 44, so places can be
        // compared exactly later.
        platform::gui::setTwipsPerPixel(15);
        // In pixels: 1000 of them are 15000 twips, the width of the top bar.
        host.resize(1000, 700);
        platform::gui::setGeometryTwips(topBar, {0, 600, 15000, 660});
        // Starts at 1260, where the top bar ends: 600 + 660.
        platform::gui::setGeometryTwips(leftBar, {0, 1260, 660, 6000});
        // Button positions are relative to their bar, so the bar's own place has to be added to
        // get the place in host.
        top.buttonLeft = 1320;
        top.buttonTop = 0;
        top.buttonWidth = 660;
        top.buttonHeight = 660;
        left.buttonLeft = 0;
        left.buttonTop = 1980;
        left.buttonWidth = 660;
        left.buttonHeight = 660;
        menus.Fill();
    }
    // The scale is kept outside the fixture, so without this the 15 would reach other tests in the
    // same program.
    void TearDown() override { platform::gui::setTwipsPerPixel(0); }

protected:
    // Empties the record as it returns it, so each case in a loop sees only its own commands.
    std::vector<std::string> takeRun() { return std::exchange(run, {}); }

    // Declared before its child widgets, so they are destroyed first and take themselves off host
    // before it would delete its children.
    QWidget host;
    QWidget topBar{&host};
    QWidget leftBar{&host};
    FakeToolBar top;
    FakeToolBar left;
    ddMenu move{&host};
    ddMenu wondra{&host};
    ddMenu gridSize{&host};
    ddMenu showGrid{&host};
    ddMenu thumbSize{&host};
    // One flag per Send to item, in item order; all false until a test sets them.
    std::array<bool, 5> targets{};
    bool mosaicShowsGrid = true;
    bool showGridChecked = true;
    // An index that runs against the menu's order: item 0, the very large grid, is index 3 and
    // item 3, the small grid, is index 0.
    int16_t gridSizeChecked = 1;
    int16_t thumbSizeChecked = 1;
    std::vector<std::string> run;
    // Declared last because it takes the menus, bars and tool bars above, which must exist first.
    // The lambdas read the fields when called, so a test can change state after construction.
    DropDownMenus menus{{move, wondra, gridSize, showGrid, thumbSize},
                        {topBar, top},
                        {leftBar, left},
                        {.sendToTargets = [this] { return targets; },
                         .mosaicShowsGrid = [this] { return mosaicShowsGrid; },
                         .showGridChecked = [this] { return showGridChecked; },
                         .gridSizeChecked = [this] { return gridSizeChecked; },
                         .thumbSizeChecked = [this] { return thumbSizeChecked; }},
                        {.sendTo = [this](int16_t target) { run.push_back("sendTo " + std::to_string(target)); },
                         .email = [this] { run.push_back("email"); },
                         .wallpaper = [this] { run.push_back("wallpaper"); },
                         .showGrid = [this] { run.push_back("showGrid"); },
                         .gridSize = [this](int16_t index) { run.push_back("gridSize " + std::to_string(index)); },
                         .thumbSize = [this](int16_t index) { run.push_back("thumbSize " + std::to_string(index)); }}};
};

} // namespace

TEST_F(DropDownMenusTest, EachDropDownHasItsCaptionsAndAnIconPerItem) {
    const std::pair<ddMenu*, std::vector<std::string>> filled[] = {
        {&move,
         {"Send to Grid Design", "Send to Art Work", "Send to Mosaic", "Send to Portfolio", "Send to Presentation"}},
        {&wondra, {"Email Wondra", "Wallpaper Wondra"}},
        {&gridSize, {"Very large grid", "Large grid", "Medium grid", "Small grid", "No grid"}},
        {&showGrid, {"Show grid", "Hide grid"}},
        {&thumbSize, {"Small thumbnails", "Medium thumbnails", "Large thumbnails", "Very large thumbnails"}},
    };
    for (const auto& [menu, captions] : filled) {
        std::vector<std::string> shown;
        for (int16_t i = 0; i < menu->Items(); ++i) {
            shown.push_back(menu->ItemCaption(i));
            EXPECT_EQ(menu->ItemIcon(i).image().size(), QSize(16, 16)) << menu->ItemCaption(i);
        }
        // Compares the full list, so a missing, extra or moved item fails; order matters because
        // clicks are told apart by index alone.
        EXPECT_EQ(shown, captions);
    }
}

TEST_F(DropDownMenusTest, EachShowProcedureGreysWhatDoesNotApplyAndOpensAgainstTheButton) {
    // Left is 0 + 1320; top is the bar's 600, the button's 0 and its height of 660, so 1260.
    const std::pair<double, double> underTopButton{1320, 600 + 660};
    // Left is the button's width of 660; top is 1260 + 1980 = 3240.
    const std::pair<double, double> rightOfLeftButton{660, 1260 + 1980};
    const struct {
        const char* state;
        std::function<void()> set;
        std::function<void()> show;
        ddMenu& menu;
        Greying disabled;
        std::pair<double, double> at;
    } cases[] = {
        {"send to, two targets",
         [&] {
             // Greying is the reverse of the flags: items 0 and 4 can be sent to, so items 1 to 3
             // are greyed.
             targets = {true, false, false, false, true};
         },
         [&] { menus.ShowSendToMenu(); },
         move,
         {false, true, true, true, false},
         underTopButton},
        {"send to, no target",
         [&] { targets = {}; },
         [&] { menus.ShowSendToMenu(); },
         move,
         {true, true, true, true, true},
         underTopButton},
        {"wondras", [] {}, [&] { menus.ShowWondraMenu(); }, wondra, {false, false}, underTopButton},
        {"grid shown at 16",
         [&] {
             mosaicShowsGrid = true;
             // Index 1 greys item 3 - 1 = 2, the medium grid, as the size already in use.
             gridSizeChecked = 1;
         },
         [&] { menus.ShowGridSizeMenu(); },
         gridSize,
         {false, false, true, false, false},
         rightOfLeftButton},
        {"grid shown at 64",
         [&] {
             mosaicShowsGrid = true;
             // Index 3 greys item 3 - 3 = 0, the very large grid.
             gridSizeChecked = 3;
         },
         [&] { menus.ShowGridSizeMenu(); },
         gridSize,
         {true, false, false, false, false},
         rightOfLeftButton},
        {"grid hidden",
         [&] {
             // With the grid hidden only "No grid" is greyed. The size at index 1 stays open,
             // since choosing it would still change something.
             mosaicShowsGrid = false;
             gridSizeChecked = 1;
         },
         [&] { menus.ShowGridSizeMenu(); },
         gridSize,
         {false, false, false, false, true},
         rightOfLeftButton},
        {"show grid checked",
         [&] { showGridChecked = true; },
         [&] { menus.ShowShowGridMenu(); },
         showGrid,
         {true, false},
         rightOfLeftButton},
        {"show grid unchecked",
         [&] { showGridChecked = false; },
         [&] { menus.ShowShowGridMenu(); },
         showGrid,
         {false, true},
         rightOfLeftButton},
        {"medium thumbnails",
         [&] { thumbSizeChecked = 1; },
         [&] { menus.ShowThumbSizeMenu(); },
         thumbSize,
         {false, true, false, false},
         rightOfLeftButton},
        {"very large thumbnails",
         [&] { thumbSizeChecked = 3; },
         [&] { menus.ShowThumbSizeMenu(); },
         thumbSize,
         {false, false, false, true},
         rightOfLeftButton},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        // Several cases share a menu, so one left open by an earlier case would pass the check
        // below without being shown again.
        c.menu.hide();
        c.set();
        c.show();
        EXPECT_EQ(greying(c.menu), c.disabled);
        // Asks isHidden() because host is never shown, and isVisible() would be false even after a
        // successful show.
        EXPECT_FALSE(c.menu.isHidden());
        EXPECT_EQ(place(c.menu), c.at);
    }
    // Showing one leaves the others as they are.
    EXPECT_FALSE(move.isHidden());
}

TEST_F(DropDownMenusTest, AClickedItemHidesItsDropDownAndRunsItsCommand) {
    const struct {
        ddMenu& menu;
        int16_t item;
        // Goes into showGridChecked, which decides whether choosing a size must first turn the
        // grid on.
        bool gridShown;
        std::vector<std::string> runs;
    } cases[] = {
        {move, 0, true, {"sendTo 0"}},
        {move, 4, true, {"sendTo 4"}},
        {wondra, 0, true, {"email"}},
        {wondra, 1, true, {"wallpaper"}},
        // "Large grid" turns a hidden grid on before it sets 32 pixels.
        {gridSize, 1, false, {"showGrid", "gridSize 2"}},
        {gridSize, 1, true, {"gridSize 2"}},
        {gridSize, 0, true, {"gridSize 3"}},
        {gridSize, 3, true, {"gridSize 0"}},
        {gridSize, 4, true, {"showGrid"}},
        {showGrid, 0, false, {"showGrid"}},
        {showGrid, 1, true, {"showGrid"}},
        {thumbSize, 2, true, {"thumbSize 2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.menu.ItemCaption(c.item));
        showGridChecked = c.gridShown;
        c.menu.show();
        // The case is const, so the signal gets a variable of its own.
        int16_t index = c.item;
        emit c.menu.ItemClick(index);
        EXPECT_TRUE(c.menu.isHidden());
        // The showGrid command is a toggle: the same call is expected for showing a hidden grid
        // and for hiding a shown one.
        EXPECT_EQ(takeRun(), c.runs);
    }
}

// The grid-size drop-down on the window's own View menu and Mosaic page.
TEST_F(WondraTest, TheGridSizeDropDownSetsTheViewMenusGridAndSize) {
    auto window = started();
    // Set before the tab is selected, so the View menu starts out unchecked, which the assertion
    // below confirms.
    mosaic().showGrid = false;
    window->SelectTab(modMain::MosaicTab);
    QAction* showGrid = namedAction(*window, "mnuViewShowGrid");
    ASSERT_FALSE(showGrid->isChecked());
    pageCommands[modMain::MosaicTab].gridSizeMenu();
    EXPECT_TRUE(named<ddMenu>(*window, "ddMenuGridSize")->ItemDisabled(4)) << "No grid, with the grid hidden";
    // Item 1 is size index 3 - 1 = 2, the 32 pixels expected below; the hidden grid must also come
    // on.
    int16_t large = 1;
    emit named<ddMenu>(*window, "ddMenuGridSize")->ItemClick(large);
    EXPECT_TRUE(named<ddMenu>(*window, "ddMenuGridSize")->isHidden());
    EXPECT_TRUE(mosaic().showGrid);
    EXPECT_TRUE(showGrid->isChecked());
    EXPECT_EQ(mosaic().gridSize, 32);
    EXPECT_TRUE(namedAction(*window, "mnuViewGridSizeSet", 2)->isChecked());

    // Changes the size through the View menu this time, to show that the drop-down picks it up
    // when next opened.
    namedAction(*window, "mnuViewGridSizeSet", 1)->trigger();
    pageCommands[modMain::MosaicTab].gridSizeMenu();
    EXPECT_EQ(greying(*named<ddMenu>(*window, "ddMenuGridSize")), (Greying{false, false, true, false, false}));
    int16_t noGrid = 4;
    emit named<ddMenu>(*window, "ddMenuGridSize")->ItemClick(noGrid);
    EXPECT_FALSE(mosaic().showGrid);
    EXPECT_FALSE(showGrid->isChecked());
    // Hiding the grid leaves the size at the 16 set through the View menu.
    EXPECT_EQ(mosaic().gridSize, 16);
    EXPECT_TRUE(window->close());
}
