// The menu items follow what the program's pages hold, as the pages announce
// their changes and as the page switches, without a menu being opened; a key
// works nothing out.
#include "WondraFixture.h"
#include "app/MenuStates.h"
#include "artwork/presentation/PresentationPageMembers.h"
#include "grid/GridPageMembers.h"
#include "mosaic/Mosaic.h"
#include "mosaic/portfolio/PortfolioPageMembers.h"
#include "mosaic/tests/MosaicModelAccess.h"
#include "testsupport/GiveUp.h"
#include "testsupport/ImageBytes.h"
#include "testsupport/NamedControl.h"
#include "widgets/ZbTabStrip.h"
#include "widgets/ddMenu.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

using testsupport::named;
using testsupport::namedArray;

using modMain::ArtWorkTab;
using modMain::GridDesignTab;
using modMain::MosaicTab;
using modMain::PortfolioTab;
using modMain::PresentationTab;

namespace {

// The pages' announcements reach the menus once the event is done.
// The Mosaic page, counting how often its tiles are composed into one
// picture.
class CountingMosaic : public Mosaic {
public:
    using Mosaic::Mosaic;

    // Counts the call and then passes it on to the real page, so the page behaves as usual while a
    // test can tell whether anything asked for the composed picture.
    platform::gui::Picture Workpicture() override {
        ++compositions;
        return Mosaic::Workpicture();
    }

    int compositions = 0;
};

// Runs the menus against the program's pages, with only the Mosaic page replaced by one that
// counts. Nothing here opens a menu, so a change in an item can only come from the pages'
// announcements or from a page switch.
class WondraMenuStatesTest : public WondraTest {
protected:
    // The program's pages, the mosaic counting its compositions.
    std::unique_ptr<frmWondra> programWindow() {
        frmWondra::Environment program = environment();
        program.pages = ProgramPages();
        program.pages[MosaicTab] =
            [this](const modMain::PageContext& context) -> std::unique_ptr<modMain::DocumentPage> {
            auto made = std::make_unique<CountingMosaic>(
                context.window, MosaicServices{.busy = context.window,
                                               .status = context.window,
                                               .reportError = [](int16_t, const std::vector<core::Variant>&) {}});
            // The window owns the page; this pointer is for the tests and is good only while the
            // window lives.
            mosaic = made.get();
            return made;
        };
        auto window = std::make_unique<frmWondra>(std::move(program));
        EXPECT_TRUE(window->Show());
        return window;
    }

    // A parent of the mosaic and its ID.
    std::string addParent() {
        mosaic->AddItem(platform::gui::Picture(testsupport::solidImage(40, 30, Qt::red)), true);
        // The new parent is the last slot, and its ID is what AddTile needs to place a tile under
        // it.
        return mosaic->Model().ParentSlots().back().values.Values("ID");
    }

    // Null until programWindow() has built the page, so addParent() may only be called after that.
    CountingMosaic* mosaic = nullptr;
};

} // namespace

// The announcements are gathered: the first marks an update as pending, and the update runs once
// when the events are handled. Here 1000 + 1 + 1 = 1002 announcements from two pages lead to a
// single update.
TEST(MenuStatesTest, TheAnnouncementsOfOneEventUpdateTheItemsOnceAfterIt) {
    int updates = 0;
    MenuStates states([&updates] { ++updates; });
    modMain::PageNotifier grid;
    modMain::PageNotifier mosaic;
    states.Follow(grid);
    states.Follow(mosaic);

    for (int tile = 0; tile < 1000; ++tile)
        emit mosaic.workChanged();
    emit mosaic.selectionChanged();
    emit grid.historyChanged();
    // Still 0, as an update made within the announcement itself would run again for each of a
    // thousand tiles.
    EXPECT_EQ(updates, 0);
    EXPECT_TRUE(states.Pending());
    WondraTest::settle();
    EXPECT_EQ(updates, 1);
    WondraTest::settle();
    EXPECT_EQ(updates, 1) << "nothing announced, nothing updated";

    // Each kind of announcement is tried alone, since in the mixed run above one that was not
    // followed would have been hidden by the others.
    for (const auto signal : {&modMain::PageNotifier::workChanged, &modMain::PageNotifier::selectionChanged,
                              &modMain::PageNotifier::historyChanged}) {
        const int before = updates;
        emit(grid.*signal)();
        WondraTest::settle();
        EXPECT_EQ(updates, before + 1);
    }
}

TEST_F(WondraMenuStatesTest, AKeyWithCtrlOnAMosaicOfAThousandTilesComposesNothingAndLeavesTheDropDownsOpen) {
    auto window = programWindow();
    window->SelectTab(MosaicTab);
    const std::string parent = addParent();
    for (int tile = 0; tile < 1000; ++tile)
        ASSERT_NE(mosaic->AddTile(parent), -1);
    // Lets the updates from building the mosaic finish, so that none of them falls into the part
    // where compositions are counted.
    WondraTest::settle();
    ASSERT_EQ(mosaic->Children(), 1000);
    window->activateWindow();
    // Key shortcuts act only in the active window, and the window system may grant that later than
    // it is asked for.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), testsupport::GiveUpMs));

    // Building the page may have composed pictures already; only what the keys cause is to be
    // counted.
    mosaic->compositions = 0;
    // Opens the drop-down through the command the page itself uses, so that there is something a
    // key could wrongly close.
    pageCommands[MosaicTab].sendToMenu();
    ASSERT_FALSE(named<ddMenu>(*window, "ddMenuMove")->isHidden());
    // Ctrl+Q has no shortcut; Ctrl+Z has one, disabled on this page.
    QTest::keyClick(window.get(), Qt::Key_Q, Qt::ControlModifier);
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(mosaic->compositions, 0);
    EXPECT_FALSE(named<ddMenu>(*window, "ddMenuMove")->isHidden());
    // Yet the items know the mosaic holds a picture to send.
    EXPECT_TRUE(namedAction(*window, "mnuEditSendTo", 0)->isEnabled());
    EXPECT_FALSE(named<ddMenu>(*window, "ddMenuMove")->ItemDisabled(0));
    EXPECT_TRUE(namedAction(*window, "mnuFileSaveMosaic")->isEnabled());
    // Counted again after the items were read: they take their state from what was noted earlier
    // and do not compose the picture to find out.
    EXPECT_EQ(mosaic->compositions, 0);
}

TEST_F(WondraMenuStatesTest, TheItemsFollowThePagesWithoutAMenuOpening) {
    auto window = programWindow();
    auto& grid = dynamic_cast<GridPageMembers&>(window->Page(GridDesignTab));
    auto& portfolio = dynamic_cast<PortfolioPageMembers&>(window->Page(PortfolioTab));
    QAction* undo = namedAction(*window, "mnuEditUndo");
    QAction* redo = namedAction(*window, "mnuEditRedo");
    const auto sendTo = [&](SendTarget target) { return namedAction(*window, "mnuEditSendTo", size_t(target)); };
    // The order here is the order of the names in the expected texts below, which are compared as
    // whole strings.
    const std::vector<std::pair<std::string, QAction*>> watched{
        {"Undo", undo},
        {"Redo", redo},
        {"Commit", namedAction(*window, "mnuEditCommit")},
        {"Copy", namedAction(*window, "mnuEditCopy")},
        {"SendToGrid", sendTo(SendTarget::GridDesign)},
        {"Print", namedAction(*window, "mnuFilePrint")},
        {"SaveMosaic", namedAction(*window, "mnuFileSaveMosaic")},
        {"SavePortfolio", namedAction(*window, "mnuFileSavePortfolio")},
        {"SavePresentation", namedAction(*window, "mnuFileSavePresentation")},
        {"Children", namedMenu(*window, "mnuMosaicTile")->menuAction()},
        {"Fit", namedAction(*window, "mnuMosaicFit")},
        {"Watermark", namedAction(*window, "mnuPresentationWatermark")},
        {"PrintPortfolio", namedAction(*window, "mnuPortfolioPrint")},
    };
    // The watched items that are enabled, in their order.
    const auto enabled = [&] {
        std::string names;
        for (const auto& [name, item] : watched)
            if (item->isEnabled())
                names += (names.empty() ? "" : " ") + name;
        return names;
    };
    std::string parent;
    // The steps build on one another: each starts from the pages as the one before left them, so
    // moving or removing a step changes what the later ones expect. The undone edit of the design,
    // for example, is why Redo is back when the design is shown again.
    const struct {
        const char* step;
        std::function<void()> act;
        const char* expected;
    } steps[] = {
        {"start", [] {}, "Copy Print"},
        {"edit the design",
         [&] {
             grid.SetWorkpicture(platform::gui::Picture(testsupport::solidImage(8, 8, Qt::red)));
             // The picture alone does not make Undo available; the step has to be entered in the
             // history as well.
             grid.AddToHistory();
         },
         "Undo Copy Print"},
        {"undo", [&] { undo->trigger(); }, "Redo Copy Print"},
        {"show the mosaic", [&] { window->SelectTab(MosaicTab); }, "Copy Print"},
        {"a parent", [&] { parent = addParent(); }, "Copy Print SaveMosaic"},
        {"a tile", [&] { mosaic->AddTile(parent); }, "Copy SendToGrid Print SaveMosaic Fit"},
        {"select it", [&] { MosaicModelAccess::of(*mosaic).setTileSelected(0, true); },
         "Copy SendToGrid Print SaveMosaic Children Fit"},
        {"new mosaic", [&] { mosaic->NewMosaic(); }, "Copy Print"},
        {"show the design", [&] { window->SelectTab(GridDesignTab); }, "Redo Copy Print"},
        {"send it to the portfolio", [&] { sendTo(SendTarget::Portfolio)->trigger(); },
         "Copy SendToGrid Print SavePortfolio PrintPortfolio"},
        {"new portfolio", [&] { portfolio.ClearPortfolio(); }, ""},
        {"send the design to art work",
         [&] {
             // Send To takes the picture of the page in front, and the step before left another
             // page there.
             window->SelectTab(GridDesignTab);
             sendTo(SendTarget::ArtWork)->trigger();
         },
         "Commit Copy SendToGrid Print"},
        {"send the design to the presentation",
         [&] {
             window->SelectTab(GridDesignTab);
             sendTo(SendTarget::Presentation)->trigger();
         },
         "Copy SendToGrid Print SavePresentation Watermark"},
        {"show the art work", [&] { window->SelectTab(ArtWorkTab); }, "Commit Copy SendToGrid Print SavePresentation"},
    };
    for (const auto& step : steps) {
        step.act();
        // The items change only once the events are handled, so reading them right after the step
        // would give the old state.
        settle();
        EXPECT_EQ(enabled(), step.expected) << step.step;
    }
    EXPECT_EQ(named<ZbTabStrip>(*window, "ZbTabStrip1")->SelectedTab(), ArtWorkTab);

    // Ctrl+R runs Redo once the Grid Design page is shown again.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), testsupport::GiveUpMs));
    window->SelectTab(GridDesignTab);
    // The edit undone early in the steps can still be redone, although the design has since been
    // sent to three pages.
    ASSERT_TRUE(redo->isEnabled());
    QTest::keyClick(window.get(), Qt::Key_R, Qt::ControlModifier);
    settle();
    // Redo swaps the two items: the edit is applied again, so it can be undone, and nothing is
    // left to redo.
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());
}
