// The routing of the pages' events: every event the five pages declare and
// the command it runs, on the program's own pages.
#include "app/PageEvents.h"
#include "artwork/Efx.h"
#include "artwork/presentation/Presentation.h"
#include "core/ui/tests/FakePageContext.h"
#include "grid/Dozudor.h"
#include "grid/Grid.h"
#include "mosaic/Mosaic.h"
#include "mosaic/portfolio/Portfolio.h"
#include "platform/RunTimeError.h"
#include "platform/widgets/GuardedApplication.h"
#include "testsupport/BuiltImageServer.h"

#include <QMetaMethod>
#include <algorithm>
#include <gtest/gtest.h>

using modMain::ArtWorkTab;
using modMain::GridDesignTab;
using modMain::MosaicTab;
using modMain::PortfolioTab;
using modMain::PresentationTab;

namespace {

using Names = std::vector<std::string>;

// Every event and the command it must run, page by page, in declared order;
// "" for an event that runs nothing.
const std::pair<int16_t, Names> Expected[] = {
    {GridDesignTab,
     {"status", "openDesign", "saveDesign", "print", "copy", "paste", "sendToPortfolio", "email", "wallpaper",
      "sendToMosaic", "sendToPresentation", "sendToArtWork", "sendToMenu", "wondraMenu", "pickGridColor",
      "showGridMenu"}},
    {ArtWorkTab,
     {"openDesign", "saveDesign", "print", "copy", "paste", "sendToPortfolio", "email", "wallpaper", "sendToMosaic",
      "sendToPresentation", "sendToGrid", "sendToMenu", "wondraMenu"}},
    {MosaicTab,
     {"", "sendToGrid", "sendToPresentation", "sendToMenu", "wondraMenu", "resizeMosaic", "fitMosaic", "gridSizeMenu",
      "openMosaic", "saveMosaic", "print", "copy", "paste", "wallpaper", "email"}},
    {PortfolioTab,
     {"openPortfolio", "savePortfolio", "print", "copy", "paste", "email", "wallpaper", "sendToMosaic", "sendToGrid",
      "sendToArtWork", "sendToMenu", "wondraMenu", "sendToPresentation", "thumbSizeMenu"}},
    {PresentationTab,
     {"openPresentation", "savePresentation", "print", "copy", "paste", "wallpaper", "wondraMenu", "sendToGrid",
      "sendToMenu"}},
};

// The signals a page class declares itself, in order.
std::vector<QMetaMethod> declaredEvents(const QMetaObject& page) {
    std::vector<QMetaMethod> events;
    // methodOffset() is the index of the first method the page class adds itself, while
    // methodCount() also counts the inherited ones, so the signals of QWidget and QObject stay
    // out. The meta-object lists signals in the order the class declares them, which is what lets
    // the tests compare by position.
    for (int i = page.methodOffset(); i < page.methodCount(); ++i)
        if (page.method(i).methodType() == QMetaMethod::Signal)
            events.push_back(page.method(i));
    return events;
}

// Builds the five pages anew for each test and gives it commands that log to ran, so connections
// and log entries of one test can't reach the next. The commands hold a pointer to the fixture and
// must not run after it is gone.
class PageEventsTest : public testing::Test {
public:
    static void SetUpTestSuite() { testsupport::registerBuiltImageServer(); }

    void SetUp() override {
        // The tab constant is the index into pages, and the tests look a page up by the tab in
        // Expected, so each page must sit at its own constant.
        pages[GridDesignTab] = MakeGridPage(context.context);
        pages[ArtWorkTab] = MakeArtWorkPage(context.context);
        pages[MosaicTab] = MakeMosaicPage(context.context);
        pages[PortfolioTab] = MakePortfolioPage(context.context);
        pages[PresentationTab] = MakePresentationPage(context.context);
    }

protected:
    // Commands that say which ran.
    PageEventCommands recording() {
        // The inner lambda keeps only the pointer to the name, which is enough because every name
        // passed is a string literal and lives as long as the program.
        const auto note = [this](const char* name) { return [this, name] { ran.push_back(name); }; };
        return {
            .openDesign = note("openDesign"),
            .saveDesign = note("saveDesign"),
            .print = note("print"),
            .copy = note("copy"),
            .paste = note("paste"),
            .sendToGrid = note("sendToGrid"),
            .sendToArtWork = note("sendToArtWork"),
            .sendToMosaic = note("sendToMosaic"),
            .sendToPortfolio = note("sendToPortfolio"),
            .sendToPresentation = note("sendToPresentation"),
            .pickGridColor = [this](int32_t color) { ran.push_back("pickGridColor " + std::to_string(color)); },
            .email = note("email"),
            .wallpaper = note("wallpaper"),
            .sendToMenu = note("sendToMenu"),
            .wondraMenu = note("wondraMenu"),
            .gridSizeMenu = note("gridSizeMenu"),
            .showGridMenu = note("showGridMenu"),
            .thumbSizeMenu = note("thumbSizeMenu"),
            .openMosaic = note("openMosaic"),
            .saveMosaic = note("saveMosaic"),
            .resizeMosaic = note("resizeMosaic"),
            .fitMosaic = note("fitMosaic"),
            .openPortfolio = note("openPortfolio"),
            .savePortfolio = note("savePortfolio"),
            .openPresentation = note("openPresentation"),
            .savePresentation = note("savePresentation"),
            .status = [this](const std::string& text) { ran.push_back("status " + text); },
        };
    }

    FakeMainWindow window;
    Dozudor dozudor;
    // Members are built in declared order and destroyed in reverse: the window and dozudor must
    // come before the context that is given them, and pages after it, so that the pages go first.
    FakePageContext context{window, &dozudor};
    std::array<std::unique_ptr<modMain::DocumentPage>, modMain::PageCount> pages;
    // What ran, in order: the bare name, such as "print", or for status and pickGridColor the
    // name, a space and the argument.
    std::vector<std::string> ran;
};

} // namespace

TEST_F(PageEventsTest, TheTableHoldsEveryEventOfEachPageInItsDeclaredOrder) {
    for (const auto& [tab, commands] : Expected) {
        SCOPED_TRACE("tab " + std::to_string(tab));
        const PageEventRoutes routes = PageEventTable(tab, recording());
        const std::vector<QMetaMethod> declared =
            declaredEvents(*pages[static_cast<size_t>(tab)]->PageWidget().metaObject());
        // Has to be an ASSERT: the loop below indexes declared by the size of routes, and a
        // shorter list would be read past its end.
        ASSERT_EQ(routes.size(), declared.size());
        // The signature holds the name and the parameter types, so two routes that changed places
        // fail here even when both take no argument.
        for (size_t i = 0; i < routes.size(); ++i)
            EXPECT_EQ(routes[i].Event().methodSignature(), declared[i].methodSignature());
    }
    // Numbers that belong to no page give an empty table.
    EXPECT_TRUE(PageEventTable(-1, recording()).empty());
    EXPECT_TRUE(PageEventTable(5, recording()).empty());
}

TEST_F(PageEventsTest, EachEventRunsItsOneCommand) {
    for (const auto& [tab, commands] : Expected) {
        SCOPED_TRACE("tab " + std::to_string(tab));
        QObject& page = pages[static_cast<size_t>(tab)]->PageWidget();
        ConnectPageEvents(page, PageEventTable(tab, recording()));
        const std::vector<QMetaMethod> declared = declaredEvents(*page.metaObject());
        // commands is read at the same index as declared, so a new event on a page needs its entry
        // at the same place in Expected, "" included.
        for (size_t i = 0; i < declared.size(); ++i) {
            const QMetaMethod& event = declared[i];
            SCOPED_TRACE(event.methodSignature().toStdString());
            ran.clear();
            // An event with a parameter can't be invoked without its argument; those are emitted
            // by hand after the loop.
            if (event.parameterCount() == 0) {
                // Its one command, once; nothing for an event without one.
                event.invoke(&page, Qt::DirectConnection);
                // Comparing the whole list also catches a command that ran twice or a second one
                // beside it. For the mosaic page, event 0 has "" and expects an empty list, event
                // 1 expects just "sendToGrid".
                EXPECT_EQ(ran, commands[i].empty() ? Names{} : Names{commands[i]});
            }
        }
    }
    // The two events with an argument: the status text, and the drawing
    // colour, which is read and not written back.
    auto& grid = static_cast<Grid&>(*pages[GridDesignTab]);
    // The entry of the last event raised in the loop is still in the log.
    ran.clear();
    std::string text = "Drawing...";
    emit grid.StatusUpdate(text);
    int32_t color = 0x123456;
    emit grid.ShowColorPalette(color);
    // The colour is logged in decimal: 0x123456 gives "pickGridColor 1193046".
    EXPECT_EQ(ran, (Names{"status Drawing...", "pickGridColor " + std::to_string(0x123456)}));
}

TEST_F(PageEventsTest, ACommandThatFailsShowsItsErrorOnceAndThePageGoesOn) {
    auto* application = platform::widgets::GuardedApplication::instance();
    ASSERT_NE(application, nullptr);
    std::vector<std::string> shown;
    // The guard belongs to the application and outlives this test, while the presenter refers to
    // the local shown, so the previous one is kept and put back at the end. Checks in between
    // should stay EXPECT: a failing ASSERT would return before that.
    const auto previous = application->errorGuard().setPresenter([&](const platform::widgets::EscapedError& error) {
        shown.push_back(platform::widgets::escapedErrorText(error));
    });
    PageEventCommands failing = recording();
    // Logs before it throws, so ran proves that the command was reached. The other commands still
    // come from recording() and succeed.
    failing.print = [this] {
        ran.push_back("print");
        throw RunTimeError(ErrorNumber::InvalidPicture);
    };
    auto& mosaic = static_cast<Mosaic&>(*pages[MosaicTab]);
    ConnectPageEvents(mosaic, PageEventTable(MosaicTab, failing));

    // Raised outside any event handler: nothing but the command's own guard
    // stops the error before it reaches the emit.
    EXPECT_NO_THROW(emit mosaic.Print());
    EXPECT_EQ(shown, (Names{"Run-time error '481':\r\rInvalid picture"}));
    // A second event on the same page shows that its connections still work after the failure.
    EXPECT_NO_THROW(emit mosaic.Copy());
    EXPECT_EQ(ran, (Names{"print", "copy"}));
    // Still the one message from Print; Copy added none.
    EXPECT_EQ(shown.size(), 1u);
    application->errorGuard().setPresenter(previous);
}
