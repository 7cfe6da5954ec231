// The routing of the pages' events: every event the five pages declare and
// the command it runs, on the program's own pages.
#include "app/PageEvents.h"
#include "app/PrintJob.h"
#include "artwork/Efx.h"
#include "artwork/Presentation.h"
#include "core/ui/tests/FakeMainWindow.h"
#include "grid/Dozudor.h"
#include "grid/ProgramGridPage.h"
#include "mosaic/Mosaic.h"
#include "mosaic/Portfolio.h"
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
    for (int i = page.methodOffset(); i < page.methodCount(); ++i)
        if (page.method(i).methodType() == QMetaMethod::Signal)
            events.push_back(page.method(i));
    return events;
}

class PageEventsTest : public testing::Test {
public:
    static void SetUpTestSuite() { testsupport::registerBuiltImageServer(); }

    void SetUp() override {
        pages[GridDesignTab] = MakeProgramGridPage(window, dozudor, 0xAAAAAA);
        pages[ArtWorkTab] = MakeArtWorkPage(window);
        pages[MosaicTab] = MakeMosaicPage(window);
        pages[PortfolioTab] = MakePortfolioPage(
            window, [] { return nullptr; }, CreditLine);
        pages[PresentationTab] = MakePresentationPage(window, window);
    }

protected:
    // Commands that say which ran.
    PageEventCommands recording() {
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
    std::array<std::unique_ptr<modMain::DocumentPage>, modMain::PageCount> pages;
    std::vector<std::string> ran;
};

} // namespace

TEST_F(PageEventsTest, TheTableHoldsEveryEventOfEachPageInItsDeclaredOrder) {
    for (const auto& [tab, commands] : Expected) {
        SCOPED_TRACE("tab " + std::to_string(tab));
        const PageEventRoutes routes = PageEventTable(tab, recording());
        const std::vector<QMetaMethod> declared =
            declaredEvents(*pages[static_cast<size_t>(tab)]->PageWidget().metaObject());
        ASSERT_EQ(routes.size(), declared.size());
        for (size_t i = 0; i < routes.size(); ++i)
            EXPECT_EQ(QMetaObject::normalizedSignature(routes[i].event), declared[i].methodSignature());
    }
    EXPECT_TRUE(PageEventTable(-1, recording()).empty());
    EXPECT_TRUE(PageEventTable(5, recording()).empty());
}

TEST_F(PageEventsTest, EachEventRunsItsOneCommand) {
    for (const auto& [tab, commands] : Expected) {
        SCOPED_TRACE("tab " + std::to_string(tab));
        QObject& page = pages[static_cast<size_t>(tab)]->PageWidget();
        ConnectPageEvents(page, PageEventTable(tab, recording()));
        // One relay for each event that runs a command.
        EXPECT_EQ(page.findChildren<PageEventRelay*>(Qt::FindDirectChildrenOnly).size(),
                  static_cast<qsizetype>(std::count_if(commands.begin(), commands.end(),
                                                       [](const std::string& command) { return !command.empty(); })));
        const std::vector<QMetaMethod> declared = declaredEvents(*page.metaObject());
        for (size_t i = 0; i < declared.size(); ++i) {
            const QMetaMethod& event = declared[i];
            SCOPED_TRACE(event.methodSignature().toStdString());
            ran.clear();
            if (event.parameterCount() == 0) {
                event.invoke(&page, Qt::DirectConnection);
                EXPECT_EQ(ran, commands[i].empty() ? Names{} : Names{commands[i]});
            }
        }
    }
    // The two events with an argument: the status text, and the drawing
    // colour, which is read and not written back.
    auto& grid = static_cast<Grid&>(*pages[GridDesignTab]);
    ran.clear();
    std::string text = "Drawing...";
    emit grid.StatusUpdate(text);
    int32_t color = 0x123456;
    emit grid.ShowColorPalette(color);
    EXPECT_EQ(ran, (Names{"status Drawing...", "pickGridColor " + std::to_string(0x123456)}));
}
