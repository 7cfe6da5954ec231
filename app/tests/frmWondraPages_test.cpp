/*
 * Checks the window around its pages: where the bars, corners and shown page lie, what choosing a
 * tab shows and sets up, and how clicks, keys, focus and the clipboard are passed on or held back.
 * The expected geometry is worked out from the size of the client area and the real height of the
 * tab strip, then compared with the controls found by name. Most tests use fake pages that write
 * their calls to a shared log, and the others use the program's pages. Resizes and window states
 * take effect through events, so settle() comes before their results are read.
 */
#include "WondraFixture.h"
#include "app/CornerPicture.h"
#include "core/ui/Jobs.h"
#include "core/ui/modMainMessages.h"
#include "core/ui/tests/ModalDialogDriver.h"
#include "mosaic/portfolio/Portfolio.h"
#include "testsupport/GiveUp.h"
#include "testsupport/ImageBytes.h"
#include "testsupport/NamedControl.h"
#include "widgets/ZbTabStrip.h"
#include "widgets/ZbstatusBar.h"
#include "widgets/ZbtoolBar.h"
#include "widgets/ddMenu.h"

#include <QAction>
#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <array>
#include <optional>

using testsupport::named;
using testsupport::namedArray;

using Log = std::vector<std::string>;

namespace {

// Where the bars, corners and the shown page belong in a client area of
// width x height pixels under a tab strip of tabHeight pixels (the bars 44
// thick, the status bar 32 high, the corners 16 square, the page 6 inside).
struct Places {
    // Both functions below fill these by position, so a change in the order here has to be made in
    // both of them.
    QRect toolLeft, toolRight, topLeft, topRight, bottomRight, bottomLeft, page;
};

// For 800 x 600 with a tab strip of 30, top is 30 + 44 = 74 and barHeight is 600 - 30 - 44 - 32 =
// 494. The right bar then starts at x = 756, the right corners at 740 and the bottom corners at y
// = 552, and the page lies at (50, 80) with a size of 700 x 482.
Places expectedPlaces(int width, int height, int tabHeight) {
    const int top = tabHeight + 44;
    const int barHeight = height - tabHeight - 44 - 32;
    return {{0, top, 44, barHeight},
            {width - 44, top, 44, barHeight},
            {44, top, 16, 16},
            {width - 60, top, 16, 16},
            {width - 60, height - 48, 16, 16},
            {44, height - 48, 16, 16},
            {50, top + 6, width - 44 - 44 - 12, barHeight - 12}};
}

Places actualPlaces(frmWondra& window, QWidget& page) {
    return {named<ZbtoolBar>(window, "ToolLeftBar")->geometry(),
            named<ZbtoolBar>(window, "ToolRightBar")->geometry(),
            named<CornerPicture>(window, "picTopLeft")->geometry(),
            named<CornerPicture>(window, "picTopRight")->geometry(),
            named<CornerPicture>(window, "picBottomRight")->geometry(),
            named<CornerPicture>(window, "picBottomLeft")->geometry(),
            page.geometry()};
}

// Compared one by one, so a failure names the control that is out of place, and the rest are still
// checked.
void expectPlaces(const Places& actual, const Places& expected) {
    EXPECT_EQ(actual.toolLeft, expected.toolLeft);
    EXPECT_EQ(actual.toolRight, expected.toolRight);
    EXPECT_EQ(actual.topLeft, expected.topLeft);
    EXPECT_EQ(actual.topRight, expected.topRight);
    EXPECT_EQ(actual.bottomRight, expected.bottomRight);
    EXPECT_EQ(actual.bottomLeft, expected.bottomLeft);
    EXPECT_EQ(actual.page, expected.page);
}

} // namespace

TEST_F(WondraTest, LayoutPlacesTheBarsCornersAndShownPageAtEveryResize) {
    auto window = started();
    window->resize(800, 600);
    settle();
    // The layout works in the central widget, which the menu bar can make lower than the window,
    // so heights are taken from here and not from the 600 asked for.
    QWidget& surface = *window->centralWidget();
    ASSERT_EQ(surface.width(), 800);
    // The aligned controls follow the edges.
    EXPECT_EQ(named<ZbTabStrip>(*window, "ZbTabStrip1")->geometry().topLeft(), QPoint(0, 0));
    EXPECT_EQ(named<ZbTabStrip>(*window, "ZbTabStrip1")->width(), 800);
    EXPECT_EQ(named<ZbtoolBar>(*window, "ToolTopBar")->geometry(),
              QRect(0, named<ZbTabStrip>(*window, "ZbTabStrip1")->height(), 800, 44));
    EXPECT_EQ(named<ZbstatusBar>(*window, "ZbstatusBar1")->geometry(), QRect(0, surface.height() - 32, 800, 32));
    expectPlaces(actualPlaces(*window, grid()),
                 expectedPlaces(800, surface.height(), named<ZbTabStrip>(*window, "ZbTabStrip1")->height()));
    // A hidden page is not moved.
    const QRect hidden = art().geometry();
    window->resize(700, 500);
    settle();
    // Only the shown page follows a resize; a hidden one is placed when it is chosen.
    EXPECT_EQ(art().geometry(), hidden);
    expectPlaces(actualPlaces(*window, grid()),
                 expectedPlaces(700, surface.height(), named<ZbTabStrip>(*window, "ZbTabStrip1")->height()));
}

// A page takes its place before it shows: laid out at another size once
// shown, a page of thousands of controls would lay them out again in sight.
TEST_F(WondraTest, APageShowsInThePlaceTheLayoutGivesIt) {
    auto window = started();
    window->resize(800, 600);
    settle();
    struct ShowWatch : QObject {
        std::optional<QRect> shownAt;
        bool eventFilter(QObject* watched, QEvent* event) override {
            // The geometry at the moment of the Show event is what counts: a later look would also
            // accept a page that was moved after it appeared. The filter returns false so that the
            // event still reaches the page.
            if (event->type() == QEvent::Show)
                shownAt = static_cast<QWidget*>(watched)->geometry();
            return false;
        }
    } watch;
    mosaic().installEventFilter(&watch);
    window->SelectTab(2);
    mosaic().removeEventFilter(&watch);
    const QWidget& surface = *window->centralWidget();
    const QRect place =
        expectedPlaces(surface.width(), surface.height(), named<ZbTabStrip>(*window, "ZbTabStrip1")->height()).page;
    // There is no settle() before this, so the page must be in place when SelectTab returns. If no
    // Show event came, shownAt is empty and the comparison fails too.
    EXPECT_EQ(watch.shownAt, std::optional<QRect>(place));
    EXPECT_EQ(mosaic().geometry(), place);
}

TEST_F(WondraTest, NothingIsLaidOutWhileMinimisedAndRestoringLaysOutAgain) {
    auto window = started();
    window->resize(800, 600);
    settle();
    const QRect before = grid().geometry();
    window->showMinimized();
    settle();
    ASSERT_TRUE(window->IsMinimized());
    window->resize(700, 500);
    settle();
    // The resize arrived while the window was minimised, and the page still has the place from
    // before.
    EXPECT_EQ(grid().geometry(), before);
    window->Restore();
    settle();
    ASSERT_FALSE(window->IsMinimized());
    // The size is read after restoring and not assumed to be 700 x 500, as the window system has a
    // say in it.
    const QWidget& surface = *window->centralWidget();
    expectPlaces(actualPlaces(*window, grid()), expectedPlaces(surface.width(), surface.height(),
                                                               named<ZbTabStrip>(*window, "ZbTabStrip1")->height()));
}

TEST_F(WondraTest, BeforeTheFirstPageSwitchOnlyTheBarsAndCornersArePlaced) {
    auto window = make(); // not loaded: no page shown yet
    // Kept to show that the later resize does not move a page while none has been chosen.
    const QRect page = grid().geometry();
    window->resize(800, 600);
    window->show();
    settle();
    const QWidget& surface = *window->centralWidget();
    const Places expected = expectedPlaces(800, surface.height(), named<ZbTabStrip>(*window, "ZbTabStrip1")->height());
    const Places actual = actualPlaces(*window, grid());
    EXPECT_EQ(actual.toolLeft, expected.toolLeft);
    EXPECT_EQ(actual.bottomRight, expected.bottomRight);
    for (FakePage* other : pages)
        EXPECT_TRUE(other->isHidden());
    EXPECT_EQ(grid().geometry(), page);
}

TEST_F(WondraTest, ChoosingTheTabInFrontShowsAndInitialisesItsPageAgain) {
    auto window = started();
    // The status text and the drop-down are set up here only so that the switch has something to
    // clear and close.
    window->SetStatusText("Loading...");
    named<ddMenu>(*window, "ddMenuMove")->show();
    window->SelectTab(0);
    // Starting the window initialised the page once, and choosing its tab again makes it twice.
    EXPECT_EQ(grid().initializations, 2);
    EXPECT_TRUE(grid().isVisible());
    EXPECT_EQ(window->StatusText(), "");
    EXPECT_TRUE(named<ddMenu>(*window, "ddMenuMove")->isHidden());
}

TEST_F(WondraTest, AnUnknownTabIsIgnoredBeforeTheFirstSwitchAndShowsTheCurrentPageAgainAfterIt) {
    auto window = make();
    window->SetStatusText("kept");
    // Tabs run from 0 to 4, so this tries one far beyond the end, one below the start and 5, the
    // first that is too large.
    for (int32_t tab : {7, -1, 5})
        window->SelectTab(tab);
    EXPECT_EQ(shownPage(*window), nullptr);
    EXPECT_EQ(window->StatusText(), "kept");
    EXPECT_TRUE(log.empty());

    EXPECT_TRUE(window->Show());
    window->SelectTab(2);
    window->SelectTab(9);
    EXPECT_EQ(shownPage(*window), &mosaic());
    // Once for choosing tab 2 and once more for tab 9, which falls back on the page in front.
    EXPECT_EQ(mosaic().initializations, 2);
    EXPECT_TRUE(mosaic().isVisible());
    EXPECT_EQ(helpContext(*window), 1026);
}

TEST_F(WondraTest, ThePageSwitchSetsTheMenusForThePage) {
    auto window = started();
    grid().showGrid = true;
    mosaic().showGrid = false;
    // Tab 0 comes up twice, after pages whose grid is off, so the check mark has to be set again
    // and not just left over. In the same way, the tab after Portfolio shows that its Delete item
    // is disabled again on leaving.
    const struct {
        int16_t tab;
        bool portfolioDelete;
        bool showGridChecked;
        int32_t helpContext;
    } cases[] = {{3, true, false, 1036},  {2, false, false, 1026}, {0, false, true, 1020},
                 {1, false, false, 1001}, {0, false, true, 1020},  {4, false, false, 1038}};
    for (const auto& c : cases) {
        window->SelectTab(c.tab);
        EXPECT_EQ(shownPage(*window), pages[static_cast<size_t>(c.tab)]);
        EXPECT_EQ(namedAction(*window, "mnuPortfolioDelete")->isEnabled(), c.portfolioDelete) << c.tab;
        EXPECT_EQ(namedAction(*window, "mnuViewShowGrid")->isChecked(), c.showGridChecked) << c.tab;
        EXPECT_EQ(helpContext(*window), c.helpContext);
        for (FakePage* page : pages)
            EXPECT_EQ(page->isVisible(), page == pages[static_cast<size_t>(c.tab)]) << c.tab;
    }
    // The check is read from the page before the page initialises itself.
    takeLog();
    window->SelectTab(2);
    EXPECT_EQ(takeLog(), (Log{"Mosaic ShowGrid?", "Mosaic Initialize"}));
}

TEST_F(WondraTest, ToolBarClicksGoToTheShownPage) {
    auto window = started();
    const struct {
        int16_t tab;
        Log expected;
    } cases[] = {
        {0, {"Grid ToolTopSelect 5", "Grid ToolLeftSelect 6"}},
        {1, {"Art ToolTopSelect 5"}}, // the Art Work page has no left tools
        {2, {"Mosaic ToolTopSelect 5", "Mosaic ToolLeftSelect 6"}},
        {3, {"Portfolio ToolTopSelect 5", "Portfolio ToolLeftSelect 6"}},
        {4, {"Presentation ToolTopSelect 5", "Presentation ToolLeftSelect 6"}},
        {-1, {}}, // no tab in front
    };
    for (const auto& c : cases) {
        window->SelectTab(c.tab);
        // Throws away what the page switch itself logged, so that only the clicks remain.
        takeLog();
        // A different number for each bar, so the log tells which bar a click came from; a 7 would
        // show a click of the right bar getting through.
        int16_t top = 5, left = 6, right = 7;
        emit named<ZbtoolBar>(*window, "ToolTopBar")->ButtonClick(top);
        emit named<ZbtoolBar>(*window, "ToolLeftBar")->ButtonClick(left);
        emit named<ZbtoolBar>(*window, "ToolRightBar")->ButtonClick(right); // never routed
        EXPECT_EQ(takeLog(), c.expected) << c.tab;
    }
}

TEST_F(WondraTest, DropDownsCloseWhenThePointerOrFocusGoesElsewhere) {
    auto window = started();
    ddMenu& dropDown = *named<ddMenu>(*window, "ddMenuMove");
    // Both helpers open the drop-down anew, so no case depends on how the one before it left it.
    const auto stillOpen = [&](const char* what, auto&& act) {
        dropDown.show();
        act();
        EXPECT_TRUE(dropDown.isVisible()) << what;
    };
    const auto closes = [&](const char* what, auto&& act) {
        dropDown.show();
        act();
        EXPECT_TRUE(dropDown.isHidden()) << what;
    };
    // The drop-down belongs to the top bar's current button, so hovering over that one must not
    // close it, while the next number stands for a different button.
    int16_t opener = named<ZbtoolBar>(*window, "ToolTopBar")->CurrentButton();
    int16_t other = static_cast<int16_t>(opener + 1);
    stillOpen("the button that opened it", [&] { emit named<ZbtoolBar>(*window, "ToolTopBar")->ButtonHover(opener); });
    stillOpen("a button of the left bar", [&] { emit named<ZbtoolBar>(*window, "ToolLeftBar")->ButtonHover(other); });
    stillOpen("a button of the right bar", [&] { emit named<ZbtoolBar>(*window, "ToolRightBar")->ButtonHover(other); });
    closes("another button of the top bar", [&] { emit named<ZbtoolBar>(*window, "ToolTopBar")->ButtonHover(other); });
    closes("a menu opening", [&] { emit namedMenu(*window, "mnuEdit")->aboutToShow(); });
    closes("the pointer over the window's surface", [&] {
        // Low in the margin left of the page, clear of the drop-down.
        const QPoint margin = named<CornerPicture>(*window, "picBottomLeft")->geometry().topLeft() + QPoint(2, -4);
        QTest::mouseMove(window->centralWidget(), margin);
    });

    window->activateWindow();
    // Focus changes are delivered only in the active window, so without this wait the focus cases
    // could pass or fail by chance.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), testsupport::GiveUpMs));
    for (FakePage* page : pages)
        page->setFocusPolicy(Qt::StrongFocus);
    stillOpen("the Presentation page's focus", [&] { presentation().setFocus(); });
    closes("the Grid Design page's focus", [&] { grid().setFocus(); });
    closes("the status bar's focus", [&] {
        named<ZbstatusBar>(*window, "ZbstatusBar1")->setFocusPolicy(Qt::StrongFocus);
        named<ZbstatusBar>(*window, "ZbstatusBar1")->setFocus();
    });
}

TEST_F(WondraTest, F1OpensTheHelpOfTheShownPageUnlessTheWindowIsBusy) {
    auto window = started();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), testsupport::GiveUpMs));
    window->SelectTab(2);
    QTest::keyClick(window.get(), Qt::Key_F1);
    EXPECT_EQ(help->contexts, std::vector<int32_t>{1026});
    {
        // The window is busy until the end of this block, where the guard's destructor ends the
        // state.
        const modMain::BusyGuard busy(*window);
        QTest::keyClick(window.get(), Qt::Key_F1);
    }
    // Still the single entry from the first key press, so the one made while busy opened nothing.
    EXPECT_EQ(help->contexts, std::vector<int32_t>{1026});
}

TEST_F(WondraTest, ADialogOfTheWindowTakesAClickWhileTheWindowIsBusy) {
    auto window = started();
    // Made before the busy state began, as the palette manager, which lives
    // for the whole run, is.
    QDialog dialog(window.get());
    auto* button = new QPushButton(QStringLiteral("OK"), &dialog);
    QObject::connect(button, &QPushButton::clicked, &dialog, &QDialog::accept);
    const modMain::BusyGuard busy(*window);
    EXPECT_FALSE(window->centralWidget()->isEnabled());
    EXPECT_FALSE(window->menuBar()->isEnabled());
    // Queued, because exec() below does not return until the dialog is closed; the click is
    // delivered by the dialog's own event loop.
    QTimer::singleShot(0, button, [button] { QTest::mouseClick(button, Qt::LeftButton); });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
}

// The busy window keeps the user's clicks and keys out of every control of
// its pages, however deep, and takes them again once it is idle.
TEST_F(WondraTest, ThePagesTakeNoInputWhileTheWindowIsBusy) {
    auto window = started();
    auto* holder = new QWidget(window->centralWidget());
    // Put inside a holder and not directly on the central widget, so the test covers a control
    // further down.
    auto* button = new QPushButton(QStringLiteral("Go"), holder);
    holder->show();
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
    {
        const modMain::BusyGuard busy(*window);
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::keyClick(button, Qt::Key_Space);
        EXPECT_EQ(clicks, 0);
    }
    EXPECT_TRUE(window->centralWidget()->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    // Exactly one: the click and the key from the busy time were dropped and not kept for later
    // delivery.
    EXPECT_EQ(clicks, 1);
}

// Choosing the tab already shown sets its page up again without hiding and
// showing it, which would walk each of its controls twice.
TEST_F(WondraTest, ChoosingTheShownTabAgainKeepsItsPageShown) {
    frmWondra::Environment program = environment();
    program.pages = ProgramPages();
    frmWondra window(std::move(program));
    EXPECT_TRUE(window.Show());
    window.SelectTab(modMain::PortfolioTab);
    QWidget& page = window.Page(modMain::PortfolioTab).PageWidget();
    struct HideCounter : QObject {
        int hides = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            // The comparison adds 1 for a Hide event and 0 for any other.
            hides += event->type() == QEvent::Hide;
            return false;
        }
    } counter;
    page.installEventFilter(&counter);
    window.SelectTab(modMain::PortfolioTab);
    EXPECT_EQ(counter.hides, 0);
    EXPECT_TRUE(page.isVisible());
    EXPECT_EQ(shownPage(window), &window.Page(modMain::PortfolioTab));
    window.SelectTab(modMain::GridDesignTab);
    // Leaving the page does hide it once, which also shows that the counter works and that the 0
    // above was not an idle filter.
    EXPECT_EQ(counter.hides, 1);
    page.removeEventFilter(&counter);
    EXPECT_TRUE(window.close());
}

TEST_F(WondraTest, EveryTabHoldsItsOwnProgramPageAndShowsItAloneWhenChosen) {
    frmWondra::Environment program = environment();
    program.pages = ProgramPages();
    frmWondra window(std::move(program));
    EXPECT_TRUE(window.Show());
    // The object names in tab order; the page on the Art Work tab is called "efx".
    const std::array<QString, modMain::PageCount> names{"Grid", "efx", "Mosaic", "Portfolio", "Presentation"};
    // Goes from the last tab down, so the first choice already differs from the page shown at the
    // start. The index is signed, which lets the loop end when it reaches -1.
    for (int16_t tab = 4; tab >= 0; --tab) {
        window.SelectTab(tab);
        EXPECT_EQ(shownPage(window), &window.Page(tab));
        for (int16_t other = 0; other < modMain::PageCount; ++other) {
            const QWidget& page = window.Page(other).PageWidget();
            EXPECT_EQ(page.objectName(), names[static_cast<size_t>(other)]);
            EXPECT_EQ(page.isVisible(), other == tab) << page.objectName().toStdString() << " with tab " << tab;
        }
    }
    EXPECT_TRUE(window.close());
}

TEST_F(WondraTest, ThePortfolioRoleAnswersFromThePortfolioPage) {
    frmWondra::Environment program = environment();
    program.pages = ProgramPages();
    auto window = std::make_unique<frmWondra>(std::move(program));
    ASSERT_TRUE(window->Show());
    EXPECT_EQ(window->PortfolioItems(), 0);
    auto& portfolio = dynamic_cast<Portfolio&>(window->Page(modMain::PortfolioTab));
    portfolio.AddItem({}, "", "Rose", true, testsupport::imageBytes("PNG", 8, 8, Qt::red), true);
    EXPECT_EQ(window->PortfolioItems(), 1);
    // The window hands back the work of gathering the items, not the items themselves; it has to
    // be run before there is a result, here in place without a thread.
    const modMain::PortfolioWork gather = window->PagePortfolio();
    ASSERT_TRUE(gather);
    modMain::InlineJobs inPlace;
    const std::shared_ptr<clsMemMan> gathered = *modMain::RunForResult(inPlace, gather);
    ASSERT_TRUE(gathered);
    // Items are found by name, and -1 stands for a name that is not there.
    EXPECT_NE(gathered->GetVariableIndex("Rose"), -1);
    // The added item counts as a change. Clearing the mark lets the window close without a
    // question, which nothing in this test would answer.
    portfolio.setDirty(false);
    EXPECT_TRUE(window->close());
}

TEST_F(WondraTest, PasteFollowsTheClipboardWithoutAKeyOrAMenu) {
    auto window = started();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), testsupport::GiveUpMs));
    QAction* paste = namedAction(*window, "mnuEditPaste");
    // The clipboard is shared with whatever ran before, so the test starts by emptying it.
    QGuiApplication::clipboard()->clear();
    EXPECT_FALSE(paste->isEnabled());

    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QGuiApplication::clipboard()->setImage(picture);
    // Read without settle(): the item has to follow the clipboard's own change signal.
    EXPECT_TRUE(paste->isEnabled());
    // Ctrl+Q has no shortcut, and a key works nothing out.
    QTest::keyClick(window.get(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_TRUE(paste->isEnabled());

    // Text replaces the picture, so Paste goes off again although the clipboard is not empty.
    QGuiApplication::clipboard()->setText(QStringLiteral("no picture"));
    EXPECT_FALSE(paste->isEnabled());
    QGuiApplication::clipboard()->clear();
    EXPECT_FALSE(paste->isEnabled());
}
