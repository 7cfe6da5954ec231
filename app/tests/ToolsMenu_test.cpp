/*
 * Checks the e-mail and wallpaper commands of the Tools menu from the menu item down to the
 * arguments that xdg-email receives. The fixture hands ToolsMenu its services: fake pages and a
 * fake window, a recording image server, a fixed clock and a temporary folder for the mail. A test
 * sets the shown tab and that page's picture, calls the command, and then reads what was recorded.
 * The e-mail dialog is never waited for: the showEmail service runs the answer function on the
 * form and notes the outcome. Tests change answer or beforeSend to play another user.
 */
#include "FileCommandFakes.h"
#include "NamedActions.h"
#include "app/ToolsMenu.h"
#include "app/frmEmail.h"
#include "core/services/modMainSettings.h"
#include "platform/Registry.h"
#include "platform/gui/MailHandOver.h"
#include "platform/gui/Screen.h"
#include "platform/gui/tests/StubPrograms.h"
#include "testsupport/BuiltImageServer.h"
#include "testsupport/NamedControl.h"
#include "testsupport/TempDir.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <array>
#include <gtest/gtest.h>
#include <sys/stat.h>

using testsupport::named;
using testsupport::namedArray;

namespace fs = std::filesystem;
using modMain::ArtWorkTab;
using modMain::GridDesignTab;
using modMain::MosaicTab;
using modMain::PortfolioTab;
using modMain::PresentationTab;
using Log = std::vector<std::string>;
using StubRun = StubPrograms::Run;

namespace {

// The two colours lie 190 apart in red and 170 apart in blue, far more than the tolerance of 24
// used on the JPEG, so one cannot pass for the other.
const QColor Red(220, 30, 30);
const QColor Blue(30, 40, 210);

// A design of red and blue cells, one pixel a cell.
platform::gui::Picture checkerDesign(int cells) {
    // A cell whose x + y is even is blue, so the top left corner is blue and its right neighbour
    // red.
    QImage image(cells, cells, QImage::Format_RGB32);
    for (int y = 0; y < cells; ++y)
        for (int x = 0; x < cells; ++x)
            image.setPixelColor(x, y, (x + y) % 2 ? Red : Blue);
    return platform::gui::Picture(image);
}

// The letters of a system time of ...78901234 ten-thousandths of a
// millisecond's last eight digits.
constexpr int64_t SendTime = 133512345678901234;
constexpr const char* SendId = "gqrduw";

// The digits are written as a number in base 26 with a as 0 and the highest place first: 12345 is
// 18 * 676 + 6 * 26 + 21, which gives s, g, v. Leading zeros add no letters, so 1 is just b.
TEST(EmailId, TheLastEightDigitsOfTheTimeWithoutItsPointInLetters) {
    const struct {
        int64_t tenThousandths;
        const char* id;
    } cases[] = {
        {SendTime, SendId},       // "13351234567890.1234": 78901234
        {123450000, "sgv"},       // "12345": 12345
        {10, "b"},                // "0.001": 1
        {1234567890000, "bzipkf"} // "123456789": 23456789
    };
    for (const auto& c : cases)
        EXPECT_EQ(EmailId(core::Currency{c.tenThousandths}), c.id) << c.tenThousandths;
}

// The Tools menu on pages that have every capability, a main window whose
// SelectTab shows the tab, the image server as built (its calls recorded)
// and xdg-email stubbed; the e-mail dialog, instead of waiting for the user,
// records what it shows and presses Send.
class ToolsMenuTest : public testing::Test {
public:
    // Runs once before the first test of the suite, so the built image server is registered before
    // a fixture and its connection are made.
    static void SetUpTestSuite() { testsupport::registerBuiltImageServer(); }

    void SetUp() override {
        // A fixed scale of 15 twips a pixel keeps the form's pixel sizes, such as the 233 of the
        // preview, the same on every screen.
        platform::gui::setTwipsPerPixel(15);
        // Settings outlive a fixture, so a SiteName or SiteHost written by one test would
        // otherwise turn up in the next.
        platform::Registry().deleteKeyTree(platform::HKEY_CURRENT_USER, modMain::SettingsKey("Global"));
        stubs.add("xdg-email");
    }
    void TearDown() override { platform::gui::setTwipsPerPixel(0); }

protected:
    // What a test needs from the form is copied here while the form is at hand, so it can be
    // checked after the command has returned.
    struct Shown {
        QSize preview;
        bool accepted;
    };

    // The tab is the index into pages, so it must lie between 0 and PageCount - 1; nothing here
    // checks it.
    CommandPage& page(int16_t tab) { return *pages[static_cast<size_t>(tab)]; }
    void show(int16_t tab) { window.shown = tab; }
    // The lambdas capture this and read shown, beforeSend and answer only when called, so a test
    // may set these after made(). The returned menu must go before the fixture does, which holds
    // as the tests keep it in a local variable.
    std::unique_ptr<ToolsMenu> made() {
        return std::make_unique<ToolsMenu>(
            mnuTools, ToolsMenu::Services{
                          .window = window,
                          .jobs = jobs,
                          .page = [this](int16_t tab) -> modMain::DocumentPage* { return &page(tab); },
                          .shownTab = [this] { return window.shown; },
                          .server = core::ImageServer(server),
                          .showEmail =
                              [this](frmEmail& form) {
                                  // An empty std::function throws when called, and beforeSend is
                                  // empty unless a test sets it.
                                  if (beforeSend)
                                      beforeSend(form);
                                  answer(form);
                                  // Recorded after the answer, since the click decides the result.
                                  // A send that fails leaves the form unaccepted, and accepted is
                                  // then false.
                                  shown.push_back({named<QLabel>(form, "picPreview")->pixmap().size(),
                                                   form.result() == QDialog::Accepted});
                              },
                          .clock = [] { return core::Currency{SendTime}; },
                          .mailFolderParent = temporary.path(),
                      });
    }
    // The folder of the attachments: the only one in the temporary folder.
    fs::path mailFolder() const {
        // Stays empty when there is no folder; with several, the last one visited would win, in an
        // order the library does not specify.
        fs::path found;
        for (const auto& entry : fs::directory_iterator(temporary.path()))
            found = entry.path();
        return found;
    }
    // The resize modes asked of the server since the last call.
    std::vector<std::string> takeResizes() {
        // Other calls to the server are dropped, and clearing the list makes each call of this
        // method start from nothing, so a loop can check one e-mail at a time.
        std::vector<std::string> resizes;
        for (const std::string& call : server->calls)
            if (call.starts_with("imh08") || call.starts_with("imh03"))
                resizes.push_back(call);
        server->calls.clear();
        return resizes;
    }

    // Declared before pages, whose initialisers use it, because members are built in the order of
    // their declaration.
    Log log;
    std::array<std::unique_ptr<CommandPage>, modMain::PageCount> pages{
        std::make_unique<CommandPage>("Grid", log), std::make_unique<CommandPage>("Art", log),
        std::make_unique<CommandPage>("Mosaic", log), std::make_unique<CommandPage>("Portfolio", log),
        std::make_unique<CommandPage>("Presentation", log)};
    TabbedWindow window;
    // In place: these tests look at what is sent, not at the job.
    modMain::InlineJobs jobs;
    // Wraps a real connection, so pictures are truly resized while the calls are also listed in
    // server->calls.
    std::shared_ptr<ForwardingServer> server =
        std::make_shared<ForwardingServer>(std::make_shared<core::LumexaConnection>());
    testsupport::TempDir temporary;
    StubPrograms stubs;
    std::function<void(frmEmail&)> beforeSend;
    // How the user answers the dialog.
    std::function<void(frmEmail&)> answer = [](frmEmail& form) { named<QPushButton>(form, "cmdOK")->click(); };
    std::vector<Shown> shown;
    QMenu mnuTools;
};

TEST_F(ToolsMenuTest, BothItemsAreGreyOnlyOnThePortfolioPageWithoutASelectedItem) {
    auto tools = made();
    EXPECT_EQ(namedAction(mnuTools, "mnuToolsEmail")->text(), "Email Wondra\u2026");
    EXPECT_EQ(namedAction(mnuTools, "mnuToolsWallpaper")->text(), "Wallpaper Wondra\u2026");
    // A selected value of -1 means no item, while 0 is already the first one. The other pages stay
    // available with -1, so the selection counts on the portfolio page only.
    const struct {
        int16_t tab;
        int32_t selected;
        bool available;
    } cases[] = {{GridDesignTab, -1, true}, {MosaicTab, -1, true},   {PortfolioTab, -1, false},
                 {PortfolioTab, 0, true},   {PortfolioTab, 4, true}, {PresentationTab, -1, true}};
    for (const auto& c : cases) {
        show(c.tab);
        page(PortfolioTab).selected = c.selected;
        // The signal is raised by hand in place of opening the menu; the items are brought up to
        // date on it, so it must come before the checks.
        QMetaObject::invokeMethod(&mnuTools, "aboutToShow");
        EXPECT_EQ(namedAction(mnuTools, "mnuToolsEmail")->isEnabled(), c.available) << c.tab << " " << c.selected;
        EXPECT_EQ(namedAction(mnuTools, "mnuToolsWallpaper")->isEnabled(), c.available) << c.tab << " " << c.selected;
    }
}

TEST_F(ToolsMenuTest, TheWallpaperCommandTakesThePagesPictureAndSmoothing) {
    auto tools = made();
    for (auto& each : pages)
        each->picture = checkerDesign(4);
    // Lets the portfolio item count as art work, which gives true for that page in the loop; with
    // false the last call below gives false, as on the grid page.
    page(PortfolioTab).asArtWork = true;
    // On every page the command takes the page's picture.
    for (int16_t tab : {GridDesignTab, ArtWorkTab, MosaicTab, PortfolioTab, PresentationTab}) {
        show(tab);
        tools->Wallpaper();
    }
    page(PortfolioTab).asArtWork = false;
    show(PortfolioTab);
    namedAction(mnuTools, "mnuToolsWallpaper")->trigger();
    EXPECT_EQ(window.calls,
              (std::vector<std::string>{"ShowWallpaperDialog 4x4 false", "ShowWallpaperDialog 4x4 true",
                                        "ShowWallpaperDialog 4x4 true", "ShowWallpaperDialog 4x4 true",
                                        "ShowWallpaperDialog 4x4 true", "ShowWallpaperDialog 4x4 false"}));

    // No picture, or no page: nothing.
    window.calls.clear();
    // An empty picture on an existing page comes first, then a tab number past the last page.
    page(PresentationTab).picture = {};
    show(PresentationTab);
    tools->Wallpaper();
    show(7);
    tools->Wallpaper();
    EXPECT_TRUE(window.calls.empty());
}

TEST_F(ToolsMenuTest, AnEmailCarriesASharpThumbnailAndTheDesignFileUnchanged) {
    // The name holds quotes, a semicolon and a dollar bracket that a shell would act on; the body
    // below must carry them letter for letter within one argument.
    modMain::WriteSetting("Global", "SiteName", "Tom's \"Tiles\"; $(rm -rf ~)");
    modMain::WriteSetting("Global", "SiteHost", "tiles.example");
    auto tools = made();
    show(GridDesignTab);
    page(GridDesignTab).picture = checkerDesign(8);
    // The length must be given, since the text holds a zero byte that would otherwise end it; 14
    // also takes in the literal's closing zero. The word cells is added apart because its c and e
    // would be read as further hex digits of the last escape. A text-mode or string-based copy
    // could alter these bytes.
    const std::string design = std::string("VJdes1.0\x00\xff\r\n\x1a", 14) + "cells";
    page(GridDesignTab).pattern = design;

    tools->Email();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].accepted);
    EXPECT_EQ(shown[0].preview, QSize(233, 233));
    // The preview and the thumbnail are scaled plainly.
    const std::vector<std::string> resizes = takeResizes();
    ASSERT_EQ(resizes.size(), 2u);
    EXPECT_TRUE(resizes[0].starts_with("imh08 233 ")) << resizes[0];
    EXPECT_TRUE(resizes[0].ends_with(" 10 233")) << resizes[0];
    EXPECT_TRUE(resizes[1].starts_with("imh08 200 ")) << resizes[1];
    EXPECT_TRUE(resizes[1].ends_with(" 10 200")) << resizes[1];

    const fs::path folder = mailFolder();
    const std::string thumbnail = (folder / "Tesselo (gqrduw).jpg").string();
    const std::string designFile = (folder / "Tesselo (gqrduw).vjDes").string();
    EXPECT_EQ(stubs.runs(),
              (std::vector<StubRun>{{"xdg-email",
                                     {"--utf8", "--subject", "Tesselo! for you.", "--body",
                                      "\t*** This art work was created using Tesselo!\r\n"
                                      "\t*** Get your own free copy of Tesselo! from the Tom's \"Tiles\"; $(rm -rf ~) "
                                      "web site (https://tiles.example).\r\n\r\n",
                                      "--attach", thumbnail, "--attach", designFile}}}));
    // The folder is open to its owner alone, so other users of the computer cannot read the
    // attachments.
    struct stat info {};
    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(testsupport::readFile(designFile), design);
    const QImage jpeg(QString::fromStdString(thumbnail), "JPG");
    // 200 pixels over 8 cells make 25 a cell, and 12 is the middle: cell (7, 7) is read at (187,
    // 187), away from the edges that JPEG blurs.
    ASSERT_EQ(jpeg.size(), QSize(200, 200));
    // 25 pixels a cell, plain: the cells' middles keep their colours.
    for (const QPoint cell : {QPoint(0, 0), QPoint(1, 0), QPoint(7, 7)}) {
        const QColor expected = (cell.x() + cell.y()) % 2 ? Red : Blue;
        const QColor got = jpeg.pixelColor(cell.x() * 25 + 12, cell.y() * 25 + 12);
        EXPECT_NEAR(got.red(), expected.red(), 24);
        EXPECT_NEAR(got.blue(), expected.blue(), 24);
    }
    // Then the line shows again what it showed.
    EXPECT_EQ(window.statusTexts, (std::vector<std::string>{"Preparing image thumbnail...",
                                                            "Creating image thumbnail...", "Preparing your email...",
                                                            "Your email is ready to address and send...", ""}));
    EXPECT_TRUE(window.enabled);

    // The attachments stay for the mail program until the program ends.
    EXPECT_TRUE(fs::exists(thumbnail));
    // Destroying the menu removes the folder, so the menu has to live as long as the mail program
    // may still read the files.
    tools.reset();
    EXPECT_FALSE(fs::exists(folder));
}

TEST_F(ToolsMenuTest, ArtWorkIsFittedSmoothlyAndOnlyPagesWithADesignSendOne) {
    auto tools = made();
    for (auto& each : pages) {
        // At 600 x 400 the width sets the scale: 200 wide gives 133.3 high and 233 wide gives
        // 155.3, cut to 133 and 155.
        each->picture = platform::gui::Picture(QImage(600, 400, QImage::Format_RGB32));
        each->pattern = "design text";
    }
    // Every page holds a design text, yet the mosaic and presentation pages send the thumbnail
    // alone. The portfolio page sends a design only when its item has one.
    const struct {
        int16_t tab;
        bool itemIsArtWork;
        std::string itemPattern;
        size_t attachments;
    } cases[] = {
        {ArtWorkTab, false, "", 2},  {MosaicTab, false, "", 1},        {PresentationTab, false, "", 1},
        {PortfolioTab, true, "", 1}, {PortfolioTab, false, "item", 2},
    };
    for (const auto& c : cases) {
        show(c.tab);
        page(PortfolioTab).asArtWork = c.itemIsArtWork;
        page(PortfolioTab).pattern = c.itemPattern;
        namedAction(mnuTools, "mnuToolsEmail")->trigger();
        const StubRun run = stubs.runs().back();
        // Five arguments come before the attachments (--utf8, --subject and its text, --body and
        // its text), and each attachment adds two. So index 6 is the thumbnail's path and index 8
        // the design's.
        ASSERT_EQ(run.arguments.size(), 5 + 2 * c.attachments) << c.tab;
        const QImage jpeg(QString::fromStdString(run.arguments[6]), "JPG");
        // Only a portfolio item that is not art work is scaled plainly; the art, mosaic and
        // presentation pages count as art work whatever the item says.
        const bool artWork = c.tab != PortfolioTab || c.itemIsArtWork;
        EXPECT_EQ(jpeg.size(), QSize(200, 133)) << c.tab;
        EXPECT_EQ(shown.back().preview, QSize(233, 155)) << c.tab;
        const std::vector<std::string> resizes = takeResizes();
        ASSERT_EQ(resizes.size(), 2u) << c.tab;
        // Art work changes the mode number of the preview but the whole command of the thumbnail,
        // so the two are told apart in different ways.
        EXPECT_TRUE(resizes[0].ends_with(artWork ? " 11 233" : " 10 233")) << resizes[0];
        EXPECT_TRUE(resizes[1].starts_with(artWork ? "imh03" : "imh08")) << resizes[1];
        if (c.attachments == 2) {
            EXPECT_TRUE(run.arguments[8].ends_with(".vjDes")) << c.tab;
        }
    }
}

TEST_F(ToolsMenuTest, EachSizeOptionGivesItsThumbnailSize) {
    auto tools = made();
    show(GridDesignTab);
    page(GridDesignTab).picture = checkerDesign(8);
    for (const auto& [option, pixels] : {std::pair{0, 100}, {1, 200}, {2, 400}}) {
        // The lambda is stored in a member and runs later, inside Email(), so it takes copies of
        // the two values under names of its own.
        answer = [option = option, pixels = pixels](frmEmail& form) {
            namedArray<QRadioButton>(form, "optSize")[static_cast<size_t>(option)]->click();
            // Checked before the button is pressed, so the choice itself, and not the sending,
            // must set the size.
            EXPECT_EQ(form.ThumbnailSize(), pixels);
            named<QPushButton>(form, "cmdOK")->click();
        };
        tools->Email();
        const QImage jpeg(QString::fromStdString(stubs.runs().back().arguments[6]), "JPG");
        EXPECT_EQ(jpeg.size(), QSize(pixels, pixels)) << option;
    }
}

TEST_F(ToolsMenuTest, CancelAndEscapeCloseTheDialogAndSendNothing) {
    // Would press OK on a message box if one came up; the empty seen list at the end shows that
    // none did.
    ModalDialogDriver driver(ModalDialogDriver::pressOK);
    auto tools = made();
    show(ArtWorkTab);
    page(ArtWorkTab).picture = checkerDesign(8);
    const std::function<void(frmEmail&)> ways[] = {
        [](frmEmail& form) { named<QPushButton>(form, "cmdCancel")->click(); },
        [](frmEmail& form) {
            // The key event goes straight to the form, so the test needs neither keyboard focus
            // nor a running event loop.
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(&form, &escape);
        },
    };
    for (const auto& way : ways) {
        answer = [&](frmEmail& form) {
            way(form);
            EXPECT_EQ(form.result(), QDialog::Rejected);
        };
        tools->Email();
    }
    // Two entries show that the dialog did open both times, so the empty list of runs comes from
    // the closing and not from a missing dialog.
    EXPECT_EQ(shown.size(), 2u);
    EXPECT_TRUE(stubs.runs().empty());
    EXPECT_TRUE(driver.seen.empty());
    EXPECT_EQ(window.statusText, "");
}

TEST_F(ToolsMenuTest, AFailedHandOverIsMessage500AndTheDialogStaysOpen) {
    ModalDialogDriver driver(ModalDialogDriver::pressOK);
    // Makes the stubbed xdg-email exit with 3, which must surface as the reason in message 500.
    // The variable lasts for this test only.
    testsupport::ScopedEnvironmentVariable failing("TESSELO_STUB_EXIT", "3");
    auto tools = made();
    show(MosaicTab);
    page(MosaicTab).picture = checkerDesign(8);
    tools->Email();
    ASSERT_EQ(shown.size(), 1u);
    // OK was pressed, yet the form is not accepted: the dialog closes as accepted only after the
    // hand-over succeeds.
    EXPECT_FALSE(shown[0].accepted);
    ASSERT_EQ(messageCodes(driver), std::vector<int>{500});
    EXPECT_NE(driver.seen[0].message.find("Reason: no e-mail program is set up"), std::string::npos);
    // The dialog's last word stays on the status line until it goes.
    EXPECT_EQ(window.statusTexts.at(window.statusTexts.size() - 2), "There were errors while sending your email.");
    EXPECT_TRUE(window.enabled);
}

TEST_F(ToolsMenuTest, WithoutXdgEmailTheDialogSaysSoYetOpensAndSendFailsWithTheSameReason) {
    ModalDialogDriver driver(ModalDialogDriver::pressOK);
    auto tools = made();
    // Removed after the menu was made, so the program has to be looked for when the e-mail is
    // asked for.
    fs::remove(stubs.folder() / "bin" / "xdg-email");
    show(ArtWorkTab);
    page(ArtWorkTab).picture = checkerDesign(8);
    bool opened = false;
    // Runs inside showEmail, so opened turns true only if the dialog is still shown after the
    // first message.
    beforeSend = [&](frmEmail&) { opened = true; };
    tools->Email();
    EXPECT_TRUE(opened);
    // 510 comes as the dialog is prepared and 500 once Send is pressed; both must give the same
    // reason.
    EXPECT_EQ(messageCodes(driver), (std::vector<int>{510, 500}));
    for (const auto& seen : driver.seen)
        EXPECT_NE(seen.message.find("Reason: no mail program was found (xdg-email is not installed)"),
                  std::string::npos)
            << seen.message;
    EXPECT_FALSE(shown.at(0).accepted);
}

TEST_F(ToolsMenuTest, APageWithoutAPictureShowsNoDialog) {
    auto tools = made();
    // The page exists but was given no picture, while 9 is past the last page; in both cases
    // neither the dialog nor xdg-email may be reached.
    show(PresentationTab);
    tools->Email();
    show(9);
    tools->Email();
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(stubs.runs().empty());
}

} // namespace
