#pragma once

#include "FakePages.h"
#include "NamedActions.h"
#include "app/PageEvents.h"
#include "app/frmWondra.h"
#include "core/model/clsColorLookup.h"
#include "core/services/modMainSettings.h"
#include "platform/Registry.h"
#include "platform/gui/ColorValue.h"
#include "platform/gui/Screen.h"
#include "testsupport/BuiltImageServer.h"
#include "widgets/ZbtoolBar.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// The main window made with fake pages (Grid and Mosaic with grid lines, the
// Portfolio page with a document), a fake clock for the splash, which fades
// in no time, a recording terminator, help opener and URL opener, on a fake
// 1024 x 768 screen of 32 bits at 15 twips per pixel. Its tool bars and
// drop-downs are the real widgets, painting through the image server as
// built. The commands the window gives each page's events are kept, so that
// a test runs a command as the page's event would.
class WondraTest : public testing::Test {
public:
    // Lets the window handle what it has posted.
    static void settle() { QCoreApplication::processEvents(); }
    // A colour as the colour lookup reads "#rrggbb".
    static int32_t hex(const char* text) { return modMain::SharedColorLookup().HEXtoRGB(text); }
    static void SetUpTestSuite() { testsupport::registerBuiltImageServer(); }

    void SetUp() override {
        platform::gui::setTwipsPerPixel(15);
        platform::gui::setScreenMetrics(platform::gui::ScreenMetrics{1024, 768, 32});
        platform::Registry().deleteKeyTree(platform::HKEY_CURRENT_USER, modMain::SettingsKey("Global"));
    }

    void TearDown() override {
        platform::gui::setScreenMetrics(std::nullopt);
        platform::gui::setTwipsPerPixel(0);
    }

    struct RecordingHelp : modMain::HelpOpener {
        void ShowHelpTopic(const std::string&, const std::string&, QWidget*) override {}
        void ShowHelpContext(int32_t contextId) override { contexts.push_back(contextId); }
        std::vector<int32_t> contexts;
    };

    struct RecordingUrls : platform::gui::UrlOpener {
        bool OpenUrl(const std::string& address, const platform::gui::StopAsked&) override {
            opened.push_back(address);
            return browserOpens;
        }
        std::vector<std::string> opened;
        bool browserOpens = true; // false: no browser opens an address
    };

    frmWondra::Environment environment() {
        frmWondra::Environment made;
        made.pages = {page<FakeGridPage>(0, "Grid"), page<FakePage>(1, "Art"), page<FakeGridPage>(2, "Mosaic"),
                      page<FakeDocumentPage>(3, "Portfolio"), page<FakePage>(4, "Presentation")};
        made.timing = {[this] { return clock; },
                       [this](int16_t ms) {
                           waits.push_back(ms);
                           clock += ms;
                       }};
        made.terminate = [this](int exitCode) { terminations.push_back(exitCode); };
        made.help = help;
        made.urls = urls;
        made.splashFade.timeMs = 0;
        made.pageEvents = [this](int16_t tab, const PageEventCommands& run) {
            pageCommands[static_cast<size_t>(tab)] = run;
            return PageEventTable(tab, run);
        };
        return made;
    }

    // Made, not loaded.
    std::unique_ptr<frmWondra> make() {
        log.clear();
        return std::make_unique<frmWondra>(environment());
    }

    // Loaded (start-up) and shown.
    std::unique_ptr<frmWondra> started() {
        auto window = make();
        EXPECT_TRUE(window->Show());
        return window;
    }

    FakeGridPage& grid() { return static_cast<FakeGridPage&>(*pages[0]); }
    FakePage& art() { return *pages[1]; }
    FakeGridPage& mosaic() { return static_cast<FakeGridPage&>(*pages[2]); }
    FakeDocumentPage& portfolio() { return static_cast<FakeDocumentPage&>(*pages[3]); }
    FakePage& presentation() { return *pages[4]; }

    // The page whose widget the window shows (a page switch shows it);
    // nullptr before the first switch and after closing.
    static modMain::DocumentPage* shownPage(const frmWondra& window) {
        modMain::DocumentPage* shown = nullptr;
        for (int16_t tab = 0; tab < modMain::PageCount; ++tab)
            if (!window.Page(tab).PageWidget().isHidden()) {
                EXPECT_EQ(shown, nullptr) << "more than one page shown";
                shown = &window.Page(tab);
            }
        return shown;
    }

    // The window's colour, the margin round the page.
    static int32_t windowBackColor(const frmWondra& window) {
        const QColor color = window.centralWidget()->palette().color(QPalette::Window);
        return platform::gui::colorValue(color.red(), color.green(), color.blue());
    }

    // The colour scheme in force, as the bars show it and the settings keep
    // it.
    static int32_t colorScheme(const frmWondra& window) {
        return testsupport::control<ZbtoolBar>(window, "ToolTopBar").ColorScheme();
    }

    // The help context F1 opens now; 0 for none.
    int32_t helpContext(const frmWondra& window) {
        const size_t before = help->contexts.size();
        namedAction(window, "helpKey")->trigger();
        return help->contexts.size() > before ? help->contexts.back() : 0;
    }

    // The log since the last call.
    std::vector<std::string> takeLog() { return std::exchange(log, {}); }

    std::vector<std::string> log;
    std::array<FakePage*, modMain::PageCount> pages{};
    std::array<PageEventCommands, modMain::PageCount> pageCommands{};
    double clock = 0;
    std::vector<int16_t> waits;
    std::vector<int> terminations;
    std::shared_ptr<RecordingHelp> help = std::make_shared<RecordingHelp>();
    std::shared_ptr<RecordingUrls> urls = std::make_shared<RecordingUrls>();

private:
    template <typename Page>
    PageFactory page(size_t tab, const char* name) {
        return [this, tab, name](const modMain::PageContext& context) {
            auto made = std::make_unique<Page>(name, log, context.window);
            pages[tab] = made.get();
            return made;
        };
    }
};
