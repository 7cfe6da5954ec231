/*
 * Drives the Help menu, its online and system information dialogs, the help viewer and the fitting
 * of windows onto a screen. The menu's tests start the main window, install an answer for the
 * coming dialog and then trigger the item, because the trigger returns only after the modal dialog
 * has closed. Addresses meant for a browser land in the fixture's recorder or, in one test, in a
 * stub xdg-open, and are compared afterwards. The viewer's tests write small pages into temporary
 * folders, while the last two tests look at the help pages of the real build.
 */
#include "ModalAnswer.h"
#include "SystemTree.h"
#include "WondraFixture.h"
#include "app/HelpMenu.h"
#include "app/HelpViewer.h"
#include "app/ScreenPlacement.h"
#include "app/frmOnline.h"
#include "app/frmSysInfo.h"
#include "core/ui/Jobs.h"
#include "core/ui/tests/ModalDialogDriver.h"
#include "platform/Process.h"
#include "platform/ProgramFolder.h"
#include "platform/gui/UrlOpener.h"
#include "platform/gui/tests/StubPrograms.h"
#include "testsupport/NamedControl.h"
#include "testsupport/TempDir.h"
#include "widgets/ZbtoolBar.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextBrowser>
#include <QUrlQuery>
#include <unistd.h>

using testsupport::named;
using testsupport::namedArray;

namespace fs = std::filesystem;
using testsupport::writeFile;

namespace {

// The names of the address's query, in order.
std::vector<std::string> queryNames(const std::string& address) {
    std::vector<std::string> names;
    // The query stays encoded while it is split, so a %26 or %3D within a value cannot be taken
    // for a separator. Repeated names are kept: "a=1&b=2&a=3" gives a, b, a.
    const QUrlQuery query(QUrl(QString::fromStdString(address)).query(QUrl::FullyEncoded));
    for (const auto& [name, value] : query.queryItems(QUrl::FullyEncoded))
        names.push_back(name.toStdString());
    return names;
}

// The tests call this before started(), so that the window comes up with the value in place.
void setSite(const char* key, const char* value) { modMain::WriteSetting("Global", key, value); }

// The address a message dialog shows below its message, and whether all of
// it shows and can be selected.
struct ShownAddress {
    // Stays empty when the dialog has no address box or hides it, so a comparison with "" means
    // that no address was shown.
    std::string text;
    bool whole = false;
    bool selectable = false;
};

// Call this while the dialog is open: a child of a closed dialog is not visible, and the result
// would be the empty defaults.
ShownAddress shownAddress(frmDialog& dialog) {
    ShownAddress shown;
    // findChild gives null where there is no such box, which counts here as no address shown and
    // not as a failure of the test.
    const auto* box = dialog.findChild<QPlainTextEdit*>(QStringLiteral("txtAddress"));
    if (!box || !box->isVisible())
        return shown;
    shown.text = box->toPlainText().toStdString();
    // Nothing to scroll to, and the box within the dialog.
    shown.whole = box->horizontalScrollBar()->maximum() == 0 && box->verticalScrollBar()->maximum() == 0 &&
                  dialog.rect().contains(box->geometry());
    shown.selectable = box->textInteractionFlags() & Qt::TextSelectableByMouse;
    return shown;
}

// Makes the missing parent folders first, as writing the file needs them. The body holds nothing
// but the text, so shownText() can be compared with it exactly.
void writePage(const fs::path& page, const std::string& text) {
    fs::create_directories(page.parent_path());
    writeFile(page, "<html><body>" + text + "</body></html>");
}

// Needs a window, so something must have been shown in the viewer before. The text comes without
// its markup.
std::string shownText(const HelpViewer& viewer) {
    return named<QTextBrowser>(*viewer.Window(), "browser")->toPlainText().toStdString();
}

// Makes the current folder another for the object's life.
class CurrentFolder {
public:
    // The old folder is saved in the initializer, before the body changes it. The current folder
    // belongs to the whole process, so it must be put back for the tests that follow.
    explicit CurrentFolder(const fs::path& folder) : before_(fs::current_path()) { fs::current_path(folder); }
    // An object declared after a TempDir is destroyed before it, so the process has left the
    // folder by the time the TempDir's destructor runs.
    ~CurrentFolder() { fs::current_path(before_); }

private:
    fs::path before_;
};

} // namespace

TEST_F(WondraTest, TheHelpMenuInTheOrderOfItsItemsWithNewsHidden) {
    auto window = started();
    std::vector<std::string> items;
    // Hidden items would be listed too in this first pass. The second pass, over the submenu,
    // skips them, which is why News is missing from its expected list and is looked up by name
    // below.
    for (QAction* item : namedMenu(*window, "mnuHelp")->actions())
        items.push_back(item->isSeparator() ? "-" : item->text().toStdString());
    EXPECT_EQ(items, (std::vector<std::string>{"Contents", "-", "Tesselo! online", "System information", "-",
                                               "About Tesselo!"}));
    items.clear();
    for (QAction* item : namedMenu(*window, "mnuHelpOnline")->actions())
        if (item->isVisible())
            items.push_back(item->isSeparator() ? "-" : item->text().toStdString());
    EXPECT_EQ(items, (std::vector<std::string>{"Go to the Tesselo! site", "Check for updates...", "-",
                                               "Check the online FAQ database...", "Post a support message..."}));
    EXPECT_FALSE(namedAction(*window, "mnuHelpNews")->isVisible());
    EXPECT_FALSE(namedAction(*window, "mnuHelpNews")->isEnabled());
}

TEST_F(WondraTest, TheSiteAndFaqOpenOverHttpsOnceTheDialogConfirms) {
    setSite("SiteHost", "help.example");
    auto window = started();
    const struct {
        QAction* item;
        const char* title;
        const char* address;
    } cases[] = {
        {namedAction(*window, "mnuHelpOnlineWWW"), "Go to the Tesselo! website...", "https://help.example"},
        {namedAction(*window, "mnuHelpFAQ"), "Go to the online FAQ database...",
         "https://help.example/Zb/Zbportal.dll/Support/Page=FAQs"},
    };
    for (const auto& c : cases) {
        // Each turn starts from an empty record, so the comparisons below see this item's
        // addresses alone.
        urls->opened.clear();
        {
            // Must exist before the trigger, which blocks in the dialog until this answer closes
            // it. The block ends its life before the next answer is installed for the same dialog
            // type.
            ModalAnswer<frmOnline> cancel([](frmOnline& dialog) { named<QPushButton>(dialog, "cmdCancel")->click(); });
            c.item->trigger();
            EXPECT_EQ(cancel.answered, 1);
        }
        EXPECT_TRUE(urls->opened.empty()) << c.title;
        {
            ModalAnswer<frmOnline> next([&](frmOnline& dialog) {
                EXPECT_EQ(named<QLabel>(dialog, "lblAction")->text().toStdString(), c.title);
                EXPECT_FALSE(named<QPushButton>(dialog, "cmdBack")->isEnabled());
                named<QPushButton>(dialog, "cmdNext")->click();
                // The result is read inside the answer, while the dialog surely still exists.
                // Accepted is the sign for a plain address; the server pages in the next test end
                // with Rejected instead.
                EXPECT_EQ(dialog.result(), QDialog::Accepted);
            });
            c.item->trigger();
            EXPECT_EQ(next.answered, 1);
        }
        // Comparing the whole list also catches an address opened twice.
        EXPECT_EQ(urls->opened, std::vector<std::string>{c.address});
    }
}

TEST_F(WondraTest, ServerPagesHandTheirRequestToTheBrowserAndTheCommandOpensNothingMore) {
    setSite("SiteHost", "help.example");
    setSite("SiteScheme", "http"); // the request goes over HTTPS all the same
    auto window = started();
    // The colours of the chosen scheme travel in the request. A colour such as #F0FFF0 has to
    // arrive as %23F0FFF0, since a bare # would begin the address's fragment and cut off the rest
    // of the query.
    namedAction(*window, "mnuViewColorSet", 2)->trigger();
    QMenu& help = *namedMenu(*window, "mnuHelp");
    // (The News item cannot be chosen: its command runs here directly.)
    const struct {
        std::function<void()> command;
        // Serves both as the page's name in the expected address and as the label of a failure.
        const char* action;
    } cases[] = {
        {[&] { namedAction(help, "mnuHelpCheckForUpdates")->trigger(); }, "VersionCheck"},
        {[&] { namedAction(help, "mnuHelpSupport")->trigger(); }, "Support"},
        {[&] { testsupport::control<HelpMenu>(*window, "helpMenu").Online(HelpMenu::NewsAction); }, "NewsCheck"},
    };
    for (const auto& c : cases) {
        urls->opened.clear();
        {
            ModalAnswer<frmOnline> cancel([](frmOnline& dialog) { named<QPushButton>(dialog, "cmdCancel")->click(); });
            c.command();
        }
        EXPECT_TRUE(urls->opened.empty()) << c.action;
        {
            ModalAnswer<frmOnline> next([](frmOnline& dialog) {
                EXPECT_EQ(named<ZbtoolBar>(dialog, "ZbtoolBar1")->ColorScheme(), 2);
                EXPECT_EQ(named<ZbtoolBar>(dialog, "ZbtoolBar3")->ColorScheme(), 2);
                named<QPushButton>(dialog, "cmdNext")->click();
                // Rejected although Next was pressed: the request has gone out from the dialog, so
                // the command must not see a confirmation and open a page of its own. The count of
                // one below checks this.
                EXPECT_EQ(dialog.result(), QDialog::Rejected);
            });
            c.command();
        }
        // An assertion and not an expectation, because front() on an empty list is undefined.
        ASSERT_EQ(urls->opened.size(), 1u) << c.action;
        const std::string& address = urls->opened.front();
        // Searching backwards from position 0 can match only at position 0, so this is a test for
        // a prefix.
        EXPECT_EQ(address.rfind(std::string("https://help.example/reg/Zbportal.dll/") + c.action + "?", 0), 0u)
            << address;
        // The order counts, and Connect stands in the list twice, as the first and the last name.
        EXPECT_EQ(queryNames(address),
                  (std::vector<std::string>{"Connect", "ProductID", "Background", "Foreground", "Version", "OS",
                                            "CPUspeed", "CPUs", "Memory", "Video", "Connect"}));
        // Scheme 2's colours.
        EXPECT_NE(address.find("&Background=%23F0FFF0&Foreground=%23D2DCD2&Version=1.0.0&"), std::string::npos);
    }
}

TEST_F(WondraTest, WhereNoBrowserOpensTheAddressAMessageShowsItAndTheClipboardHoldsIt) {
    setSite("SiteHost", "help.example");
    urls->browserOpens = false;
    auto window = started();
    QMenu& help = *namedMenu(*window, "mnuHelp");
    // One item of each kind: the FAQ is a plain address opened after the dialog confirms, the
    // update check a request sent with Next. Both must end in the same message.
    for (QAction* item : {namedAction(help, "mnuHelpFAQ"), namedAction(help, "mnuHelpCheckForUpdates")}) {
        urls->opened.clear();
        // Otherwise the address left by the previous item could still be on the clipboard.
        QGuiApplication::clipboard()->clear();
        ShownAddress shown;
        // Two answers are in place at once, this one for the message and the one below for the
        // online dialog. The message is read before OK is pressed, since a closed dialog shows no
        // address.
        ModalDialogDriver driver([&](frmDialog& dialog) {
            shown = shownAddress(dialog);
            ModalDialogDriver::pressOK(dialog);
        });
        {
            ModalAnswer<frmOnline> next([](frmOnline& dialog) { named<QPushButton>(dialog, "cmdNext")->click(); });
            item->trigger();
        }
        // The recorder notes the address even when it reports that no browser opened, so one entry
        // is expected here too.
        ASSERT_EQ(urls->opened.size(), 1u) << item->text().toStdString();
        const std::string& address = urls->opened.front();
        ASSERT_EQ(driver.seen.size(), 1u) << address;
        EXPECT_NE(driver.seen.front().message.find("No web browser"), std::string::npos) << address;
        // The whole address, none of it cut off, for the user to select.
        EXPECT_EQ(shown.text, address);
        EXPECT_TRUE(shown.whole) << address;
        EXPECT_TRUE(shown.selectable) << address;
        EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), address);
    }
}

TEST_F(WondraTest, NextWaitsForXdgOpenAndShowsTheAddressWhenItFindsNoBrowser) {
    StubPrograms stubs;
    stubs.add("xdg-open");
    // The real opener takes the recorder's place, so the address goes to a program that is
    // started, here the stub.
    platform::gui::DesktopUrlOpener desktop;
    const struct {
        const char* exitCode;
        bool message;
    } cases[] = {{"3", true}, {"0", false}};
    for (const auto& c : cases) {
        // Sets the exit code for this turn alone: with 3 the address must be shown in a message,
        // with 0 no message may come.
        testsupport::ScopedEnvironmentVariable exit("TESSELO_STUB_EXIT", c.exitCode);
        ShownAddress shown;
        ModalDialogDriver driver([&](frmDialog& dialog) {
            shown = shownAddress(dialog);
            ModalDialogDriver::pressOK(dialog);
        });
        modMain::InlineJobs jobs;
        frmOnline dialog(jobs, desktop, {.Action = 0});
        ModalAnswer<frmOnline> next(
            [](frmOnline& shownDialog) { named<QPushButton>(shownDialog, "cmdNext")->click(); });
        // False in both cases, as Next has handed the request over itself and left nothing for the
        // caller to open.
        const bool confirmed = dialog.Ask();
        const std::vector<StubPrograms::Run> runs = stubs.runs();
        ASSERT_FALSE(runs.empty());
        // The address has to arrive as one argument, not split at its & signs as a shell would do.
        ASSERT_EQ(runs.back().arguments.size(), 1u);
        const std::string& address = runs.back().arguments.front();
        // No SiteHost is set in this test, so the address carries the default host.
        EXPECT_EQ(address.rfind("https://tesselo.example/reg/Zbportal.dll/VersionCheck?Connect=True&", 0), 0u)
            << address;
        EXPECT_EQ(driver.seen.size(), c.message ? 1u : 0u) << c.exitCode;
        EXPECT_EQ(shown.text, c.message ? address : "") << c.exitCode;
        EXPECT_FALSE(confirmed);
    }
}

TEST_F(WondraTest, TheOnlineDialogShowsThePageAndItsCloseBoxOpensNothing) {
    // The angle brackets test the escaping: put into the page as they are, they would be read as a
    // tag and vanish from its plain text.
    setSite("SiteName", "Ze <Site>");
    auto window = started();
    ModalAnswer<frmOnline> look([](frmOnline& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Tesselo! online..."));
        EXPECT_EQ(named<QLabel>(dialog, "lblAction")->text(), QStringLiteral("Post a support message..."));
        const QString page = named<QTextBrowser>(dialog, "www")->toPlainText();
        EXPECT_TRUE(page.contains(QStringLiteral("Go to Tesselo! online...")));
        EXPECT_TRUE(page.contains(QStringLiteral("This will connect to the Ze <Site> website to Post a support")))
            << page.toStdString();
        dialog.reject(); // the close box
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    });
    namedAction(*window, "mnuHelpSupport")->trigger();
    EXPECT_EQ(look.answered, 1);
    EXPECT_TRUE(urls->opened.empty());
}

TEST_F(WondraTest, AnActionOutsideTheTableShowsNoPage) {
    modMain::InlineJobs jobs;
    // No menu item is involved, and show() does not block, so no ModalAnswer is needed.
    frmOnline dialog(jobs, *urls, {.Action = 2});
    dialog.show();
    EXPECT_EQ(named<QLabel>(dialog, "lblAction")->text(), QStringLiteral("Action..."));
    EXPECT_TRUE(named<QTextBrowser>(dialog, "www")->toPlainText().isEmpty());
    // isHidden() tells of the button's own state, so it holds only if the dialog hid the button
    // itself.
    EXPECT_TRUE(named<QPushButton>(dialog, "cmdNext")->isHidden());
    EXPECT_TRUE(named<QPushButton>(dialog, "cmdCancel")->isHidden());
}

TEST_F(WondraTest, SystemInformationOpensModallyAndClosesWithOK) {
    auto window = started();
    ModalAnswer<frmSysInfo> ok([](frmSysInfo& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("System information"));
        EXPECT_TRUE(named<QTextBrowser>(dialog, "WebBrowser1")->toPlainText().contains(QStringLiteral("Processors")));
        named<QPushButton>(dialog, "cmdOK")->click();
    });
    namedAction(*window, "mnuHelpSysInfo")->trigger();
    EXPECT_EQ(ok.answered, 1);
}

TEST(HelpViewer, ContentsOpensTheProgramFoldersPageWhateverTheCurrentFolder) {
    testsupport::TempDir program, elsewhere;
    writePage(program.path() / "help" / "Contents.htm", "The program's contents");
    writePage(program.path() / "help" / "Mosaic.htm", "Mosaic help");
    writePage(elsewhere.path() / "help" / "Contents.htm", "Some other contents");
    platform::setProgramFolder(program.path());
    // Both folders have a help/Contents.htm. A viewer that looked under the current folder would
    // show "Some other contents".
    const CurrentFolder current(elsewhere.path());

    HelpViewer viewer;
    WondraTest::RecordingUrls urls;
    QWidget window;
    QMenu menu;
    modMain::InlineJobs jobs;
    // The menu fills a bare QMenu, so the main window is not needed to reach its items.
    HelpMenu help(menu, window, {viewer, urls, jobs, {}, {0, nullptr}});
    namedAction(menu, "mnuHelpContents")->trigger();
    ASSERT_TRUE(viewer.Window());
    EXPECT_TRUE(viewer.Window()->isVisible());
    EXPECT_EQ(named<QTextBrowser>(*viewer.Window(), "browser")->source().toLocalFile().toStdString(),
              (program.path() / "help" / "Contents.htm").string());
    EXPECT_EQ(shownText(viewer), "The program's contents");

    // F1 on the Mosaic page.
    viewer.ShowHelpContext(1026);
    EXPECT_EQ(shownText(viewer), "Mosaic help");
    // A page that is not there says so.
    viewer.ShowHelpContext(1038);
    EXPECT_NE(shownText(viewer).find("Presentation.htm is not installed"), std::string::npos);
    // The program folder is shared by the whole process, so it is cleared again here.
    platform::setProgramFolder({});
}

TEST(HelpViewer, ADialogsTopicShowsOverTheDialog) {
    testsupport::TempDir program;
    writePage(program.path() / "help" / "ColorPicker.htm", "Palette help");
    HelpViewer viewer;
    QDialog dialog;
    // No such .chm file exists. Only its folder counts: the topic is read from the help folder
    // beside it, here help/ColorPicker.htm.
    viewer.ShowHelpTopic((program.path() / "DozudorPickerUser.chm").string(), "ColorPicker.htm", &dialog);
    ASSERT_TRUE(viewer.Window());
    EXPECT_EQ(viewer.Window()->parentWidget(), &dialog);
    // A child of the dialog and still a window of its own, which is what keeps it above the
    // dialog.
    EXPECT_TRUE(viewer.Window()->isWindow());
    EXPECT_EQ(shownText(viewer), "Palette help");
    // The program's own help stands alone again.
    viewer.ShowHelpContext(0);
    // From here on the dialog's destructor no longer deletes the viewer's window as one of its
    // children.
    EXPECT_EQ(viewer.Window()->parentWidget(), nullptr);
}

TEST(HelpViewer, TheWindowOpensWhollyOnTheScreensAvailableArea) {
    // 9000 twips are 900 pixels here: more than the test screen's height.
    platform::gui::setTwipsPerPixel(10);
    HelpViewer viewer;
    viewer.ShowHelpContext(0);
    // Lets the pending show and move events take effect before the frame is measured.
    QCoreApplication::processEvents();
    const QRect available = viewer.Window()->screen()->availableGeometry();
    const QRect frame = viewer.Window()->frameGeometry();
    EXPECT_TRUE(available.contains(frame))
        << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height() << " on " << available.width()
        << "x" << available.height();
    // Moved partly off the screen and shown again, it comes back onto it.
    viewer.Window()->close();
    // Leaves about 100 pixels of the window's width and height on the screen.
    viewer.Window()->move(available.right() - 100, available.bottom() - 100);
    viewer.ShowHelpContext(0);
    EXPECT_TRUE(available.contains(viewer.Window()->frameGeometry()));
    platform::gui::setTwipsPerPixel(0);
}

TEST(ScreenPlacement, AWindowFitsTheAreaWhereItIsCentredOrLeft) {
    // A 1000-pixel screen with a panel of 40 pixels along its top.
    const QRect available(0, 40, 1280, 960);
    // The frame takes 2 pixels at the left, right and bottom and 24 at the top. The largest window
    // inside it therefore starts at (2, 64) and measures 1276 x 934.
    const QMargins frame(2, 24, 2, 2);
    const struct {
        // Window and result are both without the frame. Centred, 600 x 600 becomes 604 x 626 with
        // its frame: x is (1280 - 604) / 2 + 2 = 340 and y is 40 + (960 - 626) / 2 + 24 = 231.
        QRect window;
        bool centre;
        // Not centred, the window moves only as far as it must: its bottom may reach 1000 - 2 =
        // 998, so a height of 600 gives y = 398, and x stays 100.
        QRect placed;
    } cases[] = {
        {{100, 500, 600, 600}, true, {340, 231, 600, 600}},  // centred
        {{100, 500, 600, 600}, false, {100, 398, 600, 600}}, // pulled up onto the area
        {{100, 100, 600, 600}, false, {100, 100, 600, 600}}, // already on it: left alone
        {{-50, 10, 600, 1200}, false, {2, 64, 600, 934}},    // too high: made smaller
        {{0, 0, 2000, 2000}, true, {2, 64, 1276, 934}},      // the whole area
    };
    for (const auto& c : cases)
        EXPECT_EQ(FitOnScreen(available, c.window, frame, c.centre), c.placed)
            << c.window.x() << "," << c.window.y() << (c.centre ? " centred" : "");
}

TEST(HelpViewer, EveryTopicIsBuiltAndInstalledIntoTheProgramFolder) {
    const char* bin = std::getenv("TESSELO_BUILD_BIN");
    // Stops here when the variable is missing, as a path cannot be made from a null pointer.
    ASSERT_TRUE(bin) << "run the tests with ctest";
    std::vector<std::string> topics{helppages::ContentsTopic, "ColorPicker.htm"};
    for (const int32_t context : {1020, 1001, 1026, 1036, 1038})
        topics.push_back(helppages::ContextTopic(context));
    for (const std::string& topic : topics)
        EXPECT_TRUE(fs::is_regular_file(fs::path(bin) / "help" / topic)) << topic;

    testsupport::TempDir prefix;
    std::string error;
    // cmake --install wants the build tree, which is the parent of the folder with the programs.
    // The empty temporary prefix makes sure that the pages found below come from this install.
    auto install = platform::Process::start(
        TESSELO_CMAKE_COMMAND, {"--install", fs::path(bin).parent_path().string(), "--prefix", prefix.path().string()},
        &error);
    ASSERT_TRUE(install) << error;
    // The exit code has a meaning only once the process has ended.
    ASSERT_TRUE(install->waitFor(60000));
    ASSERT_EQ(install->exitCode(), 0);
    for (const std::string& topic : topics)
        EXPECT_TRUE(fs::is_regular_file(prefix.path() / "lib/tesselo/help" / topic)) << topic;
}

TEST(HelpPages, TheMosaicPageTellsHowAPictureReallyReachesTheCanvas) {
    const char* bin = std::getenv("TESSELO_BUILD_BIN");
    ASSERT_TRUE(bin) << "run the tests with ctest";
    const std::string page = testsupport::readFile(fs::path(bin) / "help" / "Mosaic.htm");
    // A drop on the canvas does nothing: a picture is sent, then placed by
    // the parent's "New child".
    for (const char* told : {"Send to Mosaic", "right-click the parent picture", "New child"})
        EXPECT_NE(page.find(told), std::string::npos) << told;
    // The page must not tell of dropping a picture, a step that would not work.
    EXPECT_EQ(page.find("Drop a picture"), std::string::npos);
}
