// A numbered error that a command raises stops at the command's entry, from
// whichever menu the command was chosen: shown once, and the menus go on.
#include "FileCommandFakes.h"
#include "NamedActions.h"
#include "app/DocumentMenus.h"
#include "app/DropDownMenus.h"
#include "app/EditCommands.h"
#include "app/EditMenu.h"
#include "app/FileMenu.h"
#include "app/MosaicCommands.h"
#include "app/PortfolioCommands.h"
#include "app/PresentationCommands.h"
#include "app/ToolsMenu.h"
#include "core/ui/tests/FakeMainWindow.h"
#include "core/ui/tests/FakeToolBar.h"
#include "platform/RunTimeError.h"
#include "platform/widgets/GuardedApplication.h"
#include "testsupport/BuiltImageServer.h"
#include "widgets/ddMenu.h"

#include <QAction>
#include <QMenu>
#include <QWidget>
#include <gtest/gtest.h>

using platform::widgets::ErrorGuard;
using platform::widgets::EscapedError;
using platform::widgets::GuardedApplication;

namespace {

// Compared whole with what escapedErrorText gives, so the number, the two carriage returns and the
// description all have to match.
const std::string InvalidPicture = "Run-time error '481':\r\rInvalid picture";

// The main window's menus and drop-downs on commands whose page lookup
// fails with run-time error 481, as a page that cannot give its picture
// does; the running application's errors are recorded instead of shown.
class MenuCommandErrorsTest : public testing::Test {
public:
    static void SetUpTestSuite() { testsupport::registerBuiltImageServer(); }

    // The presenter captures this fixture, so it must not stay installed after the test. The one
    // it replaces is kept in `previous` for TearDown to put back.
    void SetUp() override {
        application = GuardedApplication::instance();
        ASSERT_NE(application, nullptr);
        previous = application->errorGuard().setPresenter(
            [this](const EscapedError& error) { shown.push_back(platform::widgets::escapedErrorText(error)); });
    }
    // Runs even when the assertion in SetUp failed, and then no presenter was swapped and
    // `application` is null, hence the check.
    void TearDown() override {
        if (application)
            application->errorGuard().setPresenter(previous);
    }

protected:
    GuardedApplication* application = nullptr;
    ErrorGuard::Presenter previous;
    // The texts of the presented errors, oldest first. The presenter only appends, so the test has
    // to clear it between items.
    std::vector<std::string> shown;

    // Throws for whatever index is asked, so a command fails as soon as it looks up its page. It
    // stands above the command objects because members are initialised in the order they are
    // declared.
    const std::function<modMain::DocumentPage*(int16_t)> failingPage = [](int16_t) -> modMain::DocumentPage* {
        throw RunTimeError(ErrorNumber::InvalidPicture);
    };
    const std::function<int16_t()> shownTab = [] { return modMain::PortfolioTab; };

    // From here on the order of declaration matters: the jobs take the window's address, the
    // commands take the jobs and dialogs, and the menus take the commands. Destruction runs the
    // other way, so a menu goes before the commands it refers to.
    FakeMainWindow window;
    modMain::WindowJobs jobs{&window, &window};
    ScriptedFileDialog fileDialog;
    DocumentDialogs dialogs{fileDialog};
    FileCommands fileCommands{
        {.window = window, .jobs = jobs, .page = failingPage, .shownTab = shownTab, .dialogs = dialogs}};
    EditCommands editCommands{
        {.window = window, .jobs = jobs, .page = failingPage, .shownTab = shownTab, .dialogColor = [] { return 0; }}};
    MosaicCommands mosaicCommands{{.window = window, .page = failingPage, .dialogs = dialogs}};
    PortfolioCommands portfolioCommands{
        {.window = window, .printer = window, .jobs = jobs, .page = failingPage, .dialogs = dialogs}};
    PresentationCommands presentationCommands{{.window = window, .page = failingPage, .dialogs = dialogs}};

    // Declared before the drop-downs that are given its address, so that it outlives them.
    QWidget host;
    QMenu mnuFile, mnuEdit, mnuMosaic, mnuPortfolio, mnuTools;
    QAction mnuPortfolioDelete{QStringLiteral("Delete portfolio item")};
    ddMenu ddMenuMove{&host}, ddMenuWondra{&host}, ddMenuGridSize{&host}, ddMenuShowGrid{&host}, ddMenuThumbSize{&host};
    FakeToolBar topButtons, leftButtons;

    FileMenu fileMenu{mnuFile, fileCommands};
    // Copy in the Edit menu is handed in as a callback to the file commands, so its error comes
    // from `fileCommands` and not from `editCommands`.
    EditMenu editMenu{mnuEdit, editCommands, [this] { fileCommands.CopyToClipboard(); }, ddMenuMove, shownTab};
    MosaicMenu mosaicMenu{mnuMosaic, mosaicCommands, shownTab};
    PortfolioMenu portfolioMenu{mnuPortfolio, mnuPortfolioDelete, portfolioCommands};
    ToolsMenu toolsMenu{mnuTools, {.window = window, .jobs = jobs, .page = failingPage, .shownTab = shownTab}};
    // E-mail and thumbnail size lead back to the Tools and Portfolio menus, so a click on those
    // drop-downs ends in the code behind the menus' own items. The callbacks use both menus, which
    // therefore have to exist first.
    DropDownMenus dropDowns{
        {ddMenuMove, ddMenuWondra, ddMenuGridSize, ddMenuShowGrid, ddMenuThumbSize},
        {host, topButtons},
        {host, leftButtons},
        {},
        {.email = [this] { toolsMenu.Email(); },
         .thumbSize = [this](int16_t index) { portfolioMenu.ChooseThumbSize(portfolioCommands, index); }}};

    // Emits the signal itself, without opening the drop-down. The connected code runs inside this
    // call.
    static void click(ddMenu& menu, int16_t item) { emit menu.ItemClick(item); }
};

} // namespace

TEST_F(MenuCommandErrorsTest, EachMenuShowsItsCommandsErrorOnceAndTheCommandRunsAgain) {
    // The File menu was built with the file commands alone. The commands of the other documents
    // are handed over here, before items such as File > Open > Mosaic are triggered.
    fileMenu.ConnectDocumentItems(mosaicCommands, portfolioCommands, presentationCommands);
    // Each entry looks its action up when it is chosen, so a missing name fails under the item
    // that needs it. The index 2 for the thumbnail size picks the third of the items that share
    // that name.
    const struct {
        const char* item;
        std::function<void()> choose;
    } items[] = {
        {"File > New > Grid", [&] { namedAction(mnuFile, "mnuFileNewGrid")->trigger(); }},
        {"File > Print", [&] { namedAction(mnuFile, "mnuFilePrint")->trigger(); }},
        {"File > Open > Mosaic", [&] { namedAction(mnuFile, "mnuFileOpenMosaic")->trigger(); }},
        {"File > Save > Portfolio", [&] { namedAction(mnuFile, "mnuFileSavePortfolio")->trigger(); }},
        {"File > Open > Presentation", [&] { namedAction(mnuFile, "mnuFileOpenPresentation")->trigger(); }},
        {"Edit > Copy", [&] { namedAction(mnuEdit, "mnuEditCopy")->trigger(); }},
        {"Edit > Undo", [&] { namedAction(mnuEdit, "mnuEditUndo")->trigger(); }},
        {"Mosaic > Fit", [&] { namedAction(mnuMosaic, "mnuMosaicFit")->trigger(); }},
        {"Portfolio > Delete", [&] { mnuPortfolioDelete.trigger(); }},
        {"Portfolio > Thumbnail size", [&] { namedAction(mnuPortfolio, "mnuPortfolioThumbSize", 2)->trigger(); }},
        {"Tools > Email", [&] { namedAction(mnuTools, "mnuToolsEmail")->trigger(); }},
        {"Tools > Wallpaper", [&] { namedAction(mnuTools, "mnuToolsWallpaper")->trigger(); }},
        {"e-mail drop-down", [&] { click(ddMenuWondra, 0); }},
        {"thumbnail drop-down", [&] { click(ddMenuThumbSize, 3); }},
    };
    for (const auto& item : items) {
        // Without this the errors of the item before would be counted too, and the sizes 1 and 2
        // expected below would not hold.
        shown.clear();
        // Chosen outside any event: only the command's own guard stands
        // between the error and the signal that ran it.
        EXPECT_NO_THROW(item.choose()) << item.item;
        // Comparing the whole list checks the text and the count together: an error shown twice
        // fails here as surely as one not shown.
        EXPECT_EQ(shown, std::vector<std::string>{InvalidPicture}) << item.item;
        // The list is not cleared between the two choices, so a second error makes two. A command
        // left disabled or marked as busy by its first failure would show nothing more and leave
        // the size at 1.
        EXPECT_NO_THROW(item.choose()) << item.item;
        EXPECT_EQ(shown.size(), 2u) << item.item;
    }
}
