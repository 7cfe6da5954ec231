/*
 * Checks how a command line turns into a shown window and an opened document, and what a second
 * copy of the program does instead. The first two tests call the text functions alone. The others
 * run modMain::Main, or the listener, against a SingleInstance in a temporary folder and a
 * FakeMainWindow that records its calls as text in order. The fixture's instance holds that folder
 * before a test body begins, so another SingleInstance on the same path becomes the second copy.
 */
#include "core/ui/modMainStartup.h"

#include "FakeMainWindow.h"
#include "ModalDialogDriver.h"
#include "core/ui/SingleInstanceListener.h"
#include "platform/SingleInstance.h"
#include "testsupport/GiveUp.h"
#include "testsupport/TempDir.h"

#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

using platform::SingleInstance;
using Calls = std::vector<std::string>;

// The two cuts are made independently: "/one,two.vjMos" gives the kind "vjmos" from its end but
// the path "/one" from its start. The kind is lower-cased and trimmed, and without a full stop it
// is the whole line. Quotes go from both.
TEST(ParseCommandLine, TakesTheKindAfterTheLastFullStopAndThePathBeforeTheFirstComma) {
    const struct {
        const char* line;
        const char* kind;
        const char* path;
    } cases[] = {
        {"\"/home/ann/Designs/rose.vjDes\"", "vjdes", "/home/ann/Designs/rose.vjDes"},
        {"/home/ann/Designs/ROSE.VJDES", "vjdes", "/home/ann/Designs/ROSE.VJDES"},
        {"/home/ann/My.Designs/rose", "designs/rose", "/home/ann/My.Designs/rose"},
        {"/home/ann/rose.vjDes,extra", "vjdes,extra", "/home/ann/rose.vjDes"},
        {"/one,two.vjMos", "vjmos", "/one"},
        {"/a/My \"quoted\" set.vjPort ", "vjport", "/a/My quoted set.vjPort "}, // path not trimmed
        {"", "", ""},
        {"  plain  ", "plain", "  plain  "},
    };
    for (const auto& c : cases) {
        const auto document = modMain::ParseCommandLine(c.line);
        EXPECT_EQ(document.kind, c.kind) << c.line;
        EXPECT_EQ(document.path, c.path) << c.line;
    }
}

// A path the shell split at a blank is joined again with one space. A count of 1 leaves only the
// program's path, hence the empty text.
TEST(CommandLineText, JoinsTheArgumentsAfterTheProgramsPath) {
    const char* argv[] = {"/usr/bin/tesselo", "/home/ann/My", "Designs/rose.vjDes"};
    EXPECT_EQ(modMain::CommandLineText(3, argv), "/home/ann/My Designs/rose.vjDes");
    EXPECT_EQ(modMain::CommandLineText(1, argv), "");
}

namespace {

// dir comes before instance because the instance's path is built from it; in reverse order of
// destruction the instance goes before its folder.
struct Startup : testing::Test {
    testsupport::TempDir dir;
    SingleInstance instance{dir.path() / "instance"};
    std::optional<FakeMainWindow> window;
    int windowsMade = 0;

    // The reference returned points into window, so it holds only until the next reset or emplace.
    modMain::MainWindowLoader loader() {
        return [this]() -> modMain::MainWindowServices& {
            ++windowsMade;
            return window.emplace();
        };
    }

    // For starts that must succeed. The calls are returned as a copy, empty when the loader never
    // ran.
    Calls start(const std::string& line) {
        EXPECT_TRUE(modMain::Main(line, instance, loader()));
        return window ? window->calls : Calls{};
    }
};

} // namespace

TEST_F(Startup, ShowsTheMainWindowThenOpensTheDocumentByItsKind) {
    const struct {
        const char* line;
        Calls expected;
    } cases[] = {
        {"/d/rose.vjDes", {"Show", "OpenDesignFromFile /d/rose.vjDes"}},
        {"\"/d/ROSE.VJDES\"", {"Show", "OpenDesignFromFile /d/ROSE.VJDES"}},
        {"/one,two.vjMos", {"Show", "OpenMosaicFromFile /one"}},
        {"/d/show.VjPres", {"Show", "OPenPresentationFromFile /d/show.VjPres"}},
        {"/d/rose.vjDes,extra", {"Show"}},
        {"/My.Designs/rose", {"Show"}},
        {"/d/picture.png", {"Show"}},
        {"", {"Show"}},
    };
    for (const auto& c : cases) {
        // Without this, a start that made no window would be judged by the calls of the case
        // before.
        window.reset();
        EXPECT_EQ(start(c.line), c.expected) << c.line;
    }
    // The count runs on across the cases: eight lines, one window each, even where no document is
    // opened.
    EXPECT_EQ(windowsMade, 8);
}

// The Portfolio page reads a portfolio file in its job, where its progress
// shows and Escape stops it: start-up hands it the path without reading the
// file, whatever the file holds, and says nothing itself (the page refuses
// a damaged file).
TEST_F(Startup, APortfolioFileGoesToThePortfolioPageUnread) {
    clsMemMan saved;
    saved.SetVariableEx("$$Header$$", "Portfolio");
    saved.SetVariableEx("rose", "pattern");
    const std::string portfolio = dir.file("set.vjPort");
    ASSERT_TRUE(saved.Cache(portfolio));
    const std::string damaged = dir.file("damaged.vjPort");
    // The length is given because the second byte is zero, where a plain C string would end.
    testsupport::writeFile(damaged, std::string("\x11\x00\xff\xff garbage", 13));
    const std::string folder = dir.file("folder.vjPort");
    std::filesystem::create_directory(folder);

    // Set up before the first start, so that a message box would end up in seen, which must still
    // be empty after all three paths.
    ModalDialogDriver driver(ModalDialogDriver::pressOK);
    for (const std::string& path : {portfolio, damaged, folder}) {
        window.reset();
        EXPECT_EQ(start(path), (Calls{"Show", "OpenPortfolioFromFile " + path})) << path;
        EXPECT_FALSE(window->portfolio) << path;
    }
    EXPECT_TRUE(driver.seen.empty());
}

// Unlike a path that exists, a missing one is settled by start-up itself, which selects the tab
// and hands over a portfolio object.
TEST_F(Startup, AMissingPortfolioFileGivesAnEmptyPortfolioWithoutAMessage) {
    ModalDialogDriver driver(ModalDialogDriver::pressOK);
    EXPECT_EQ(start(dir.file("missing.vjPort")), (Calls{"Show", "SelectTab 3", "SetPortfolio"}));
    // A portfolio without variables counts -1, not 0.
    EXPECT_EQ(window->portfolio->VariableCount(), -1);
    EXPECT_TRUE(driver.seen.empty());
}

// The request stays with the first copy until takeActivationRequests collects it, so no event loop
// is needed here.
TEST_F(Startup, ASecondStartAsksTheFirstCopyForwardAndMakesNoWindow) {
    SingleInstance second(dir.path() / "instance");
    ASSERT_EQ(second.role(), SingleInstance::Role::Second);
    EXPECT_FALSE(modMain::Main("/d/rose.vjDes", second, loader()));
    EXPECT_EQ(windowsMade, 0);
    EXPECT_TRUE(instance.takeActivationRequests());
}

// A failed Show makes Main return false, and the document in the command line is left alone.
TEST_F(Startup, AWindowThatEndsTheProgramWhileLoadingOpensNothing) {
    const auto failingLoader = [this]() -> modMain::MainWindowServices& {
        window.emplace().showSucceeds = false;
        return *window;
    };
    EXPECT_FALSE(modMain::Main("/d/rose.vjDes", instance, failingLoader));
    EXPECT_EQ(window->calls, Calls{"Show"});
}

TEST_F(Startup, AnUnguardedCopyRunsAlone) {
    SingleInstance unguarded(dir.file("no/such/parent"));
    ASSERT_EQ(unguarded.role(), SingleInstance::Role::Unguarded);
    EXPECT_TRUE(modMain::Main("", unguarded, loader()));
    EXPECT_EQ(window->calls, Calls{"Show"});
}

TEST_F(Startup, TheRunningCopyComesForwardWhenAskedFromTheEventLoop) {
    // The window is looked up at each request, not when the listener is made: here it does not
    // exist yet, and null stands for that.
    modMain::SingleInstanceListener listener(
        instance, [this]() -> modMain::MainWindowActivation* { return window ? &*window : nullptr; });
    FakeMainWindow& shown = window.emplace();
    shown.minimized = true;
    SingleInstance second(dir.path() / "instance");
    ASSERT_TRUE(second.requestActivation());
    ASSERT_TRUE(QTest::qWaitFor([&shown] { return !shown.calls.empty(); }, testsupport::GiveUpMs));
    EXPECT_EQ(shown.calls, (Calls{"Restore", "BringToFront"}));

    // Emptied so that the next wait ends on a new call and not on the two already recorded.
    shown.calls.clear();
    ASSERT_TRUE(second.requestActivation()); // not minimised now
    ASSERT_TRUE(QTest::qWaitFor([&shown] { return !shown.calls.empty(); }, testsupport::GiveUpMs));
    EXPECT_EQ(shown.calls, Calls{"BringToFront"});
}
