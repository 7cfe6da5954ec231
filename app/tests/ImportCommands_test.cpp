// Placing a picture on the design grid: the window's import through the
// import dialog (cancelled, placed, on a new grid, blended, failing), File >
// "Import…" fitting the file's picture within 800 x 800, and Paste in the
// main window with a real click in the dialog while the window is busy.
#include "EditCommandFakes.h"

#include "ModalAnswer.h"
#include "WondraFixture.h"
#include "app/EditCommands.h"
#include "app/PictureImport.h"
#include "app/frmPrint.h"
#include "artwork/frmImportPicture.h"
#include "core/services/ImageServer.h"
#include "platform/gui/ColorValue.h"
#include "testsupport/EscapeWhenWaiting.h"
#include "testsupport/ImageBytes.h"
#include "testsupport/JobTestSupport.h"
#include "testsupport/NamedControl.h"
#include "testsupport/TempDir.h"
#include "widgets/ZbTabStrip.h"
#include "widgets/Zbslider.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>
#include <QTest>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <span>
#include <string>
#include <string_view>

using testsupport::named;
using testsupport::namedArray;

using Log = std::vector<std::string>;
using modMain::GridDesignTab;
using modMain::MosaicTab;

namespace {

// Imported pictures are red and the design is green, so the colour of a cell tells which of the
// two it came from.
const QColor Red(255, 0, 0);
const QColor Green(0, 160, 0);

// Runs a real PictureImport with its real dialog and server calls, while the window and the grid
// page are fakes. The page writes its calls to log, so an empty log means that the design was not
// touched.
class PictureImportTest : public testing::Test {
public:
    // Runs once for each suite, and for the derived fixture's suite as well, before any connection
    // to the server is used.
    static void SetUpTestSuite() { testsupport::registerBuiltImageServer(); }

    void SetUp() override {
        // The scale is shared by the whole process, so TearDown() sets it back to 0.
        platform::gui::setTwipsPerPixel(15);
        grid.gridWidth = 8;
        grid.gridHeight = 8;
        grid.picture = solidPicture(8, 8, Green);
        grid.drawingColor = platform::gui::colorValue(0, 0, 255);
    }
    void TearDown() override { platform::gui::setTwipsPerPixel(0); }

protected:
    // Imports the picture with the user's answer to the dialog.
    bool import(const platform::gui::Picture& picture, std::function<void(frmImportPicture&)> answer) {
        // Uses the fixture's forwarding server, so a test can read its calls or make it refuse
        // some of them.
        return import(picture, std::move(answer), core::ImageServer(server));
    }
    bool import(const platform::gui::Picture& picture, std::function<void(frmImportPicture&)> answer,
                core::ImageServer imageServer) {
        // The answer stands in for showing the dialog: it gets the loaded dialog and must call
        // Accept() or reject() itself. Nothing blocks, so these tests need no ModalAnswer.
        PictureImport importer({
            .window = window,
            .jobs = jobs,
            .gridPage = [this] { return &grid; },
            .server = std::move(imageServer),
            .owner = nullptr,
            .showDialog = answer,
        });
        // The result is true when the picture was placed, and false after a cancel, a stop or a
        // failure. The title comes back as the request's ImportPictureName.
        return importer.ImportPicture(picture, "Import from clipboard...");
    }

    // Declared before grid, which is given it on construction; members are built in the order of
    // their declaration. The same holds for window and jobs below.
    Log log;
    EditPage grid{"Grid", log};
    TabbedWindow window;
    modMain::WindowJobs jobs{&window, &window};
    // Shared, so the test keeps hold of the very object that the importer calls and can change its
    // behaviour in the middle of an import.
    std::shared_ptr<ForwardingServer> server =
        std::make_shared<ForwardingServer>(std::make_shared<core::LumexaConnection>());
};

} // namespace

TEST_F(PictureImportTest, CancelledChangesNothingAndPlacedWritesTheGridSizedResult) {
    // Without this flag, an import that failed before its dialog would pass for a cancelled one,
    // as both return false.
    bool seen = false;
    EXPECT_FALSE(import(solidPicture(4, 4, Red), [&](frmImportPicture& dialog) {
        seen = true;
        EXPECT_EQ(dialog.Request().Grid.GridWidth, 8);
        EXPECT_EQ(dialog.Request().Grid.GridHeight, 8);
        // The background offered is the page's drawing colour, blue here, and not the green of the
        // design.
        EXPECT_EQ(dialog.Request().Grid.GridBackground, grid.drawingColor);
        EXPECT_EQ(dialog.Request().ImportPictureName, "Import from clipboard...");
        EXPECT_TRUE(dialog.Request().ShowTransparency);
        dialog.reject();
    }));
    EXPECT_TRUE(seen);
    EXPECT_EQ(log, Log{});
    EXPECT_TRUE(window.enabled);

    EXPECT_TRUE(import(solidPicture(4, 4, Red), [](frmImportPicture& dialog) { dialog.Accept(); }));
    // The 4 x 4 picture is not written as it is: the page receives one picture of the full grid
    // size, with the design around the import.
    EXPECT_EQ(log, Log{"Grid SetWorkpicture 8x8"});
    // Scaled to the cells by the server, so within a little of each colour.
    EXPECT_TRUE(testsupport::nearColour(grid.picture.image().pixelColor(0, 0), Red, 24));
    // The corner opposite the picture still has the design's colour.
    EXPECT_TRUE(testsupport::nearColour(grid.picture.image().pixelColor(7, 7), Green, 24));
    EXPECT_TRUE(window.enabled);
}

TEST_F(PictureImportTest, ANewGridIsMadeWithItsSizeAndColourBeforeThePictureIsWritten) {
    const int32_t yellow = platform::gui::colorValue(255, 255, 0);
    // What the fake window answers when the dialog asks it for a new grid: 20 cells wide, 10 high,
    // yellow.
    window.newGridChoice = FakeMainWindow::NewGridChoice{20, 10, yellow};
    EXPECT_TRUE(import(solidPicture(4, 4, Red), [](frmImportPicture& dialog) {
        dialog.ChooseNewGrid();
        dialog.Accept();
    }));
    // The order matters: a 20 x 10 picture written first would meet the old 8 x 8 grid. Cell (19,
    // 9), checked below, is the last one and lies well outside the picture.
    EXPECT_EQ(log, (Log{"Grid CreateNewGrid 20 10 " + std::to_string(yellow), "Grid SetWorkpicture 20x10"}));
    // The new grid's colour around the picture, not the old design.
    EXPECT_TRUE(testsupport::nearColour(grid.picture.image().pixelColor(19, 9), QColor(255, 255, 0), 24));
}

TEST_F(PictureImportTest, TransparencyBlendsThePictureOverTheDesignAsItNowStands) {
    EXPECT_TRUE(import(solidPicture(8, 8, Red), [](frmImportPicture& dialog) {
        // The picture covers the whole grid, so each cell is a mixture. A plain mix of 70 to 30
        // would give a red of about 178 and a green of 48, inside both ranges below.
        testsupport::control<Zbslider>(dialog, "sldTransparency").setValue(30);
        dialog.Accept();
    }));
    ASSERT_EQ(log, Log{"Grid SetWorkpicture 8x8"});
    const QColor blended = grid.picture.image().pixelColor(3, 3);
    // Mostly the red picture, with the green design showing through.
    EXPECT_GT(blended.red(), 120);
    // The limits shut out both unmixed colours: the picture alone has red 255 and green 0, the
    // design alone red 0 and green 160.
    EXPECT_LT(blended.red(), 240);
    EXPECT_GT(blended.green(), 20);
    EXPECT_LT(blended.green(), 120);
}

TEST_F(PictureImportTest, AFailureAfterTheDialogLeavesTheDesignAndTheWindowEnabled) {
    // Presses OK on a message, should one come, so that the test cannot hang. The last line checks
    // that none did.
    ModalDialogDriver driver(ModalDialogDriver::pressOK);
    // The server refuses the blend after the dialog.
    EXPECT_FALSE(import(solidPicture(8, 8, Red), [this](frmImportPicture& dialog) {
        testsupport::control<Zbslider>(dialog, "sldTransparency").setValue(30);
        dialog.Accept();
        // Set only after Accept(), so the dialog could load with a working server and the refusal
        // hits the blend that follows.
        server->refuse = [](const std::string&) { return true; };
    }));
    EXPECT_EQ(log, Log{});
    EXPECT_TRUE(window.enabled);

    // The page throws.
    server->refuse = {};
    // Makes the fake page throw when the finished picture is written, which is the last step of
    // the import.
    grid.failOn = "SetWorkpicture";
    EXPECT_FALSE(import(solidPicture(4, 4, Red), [](frmImportPicture& dialog) { dialog.Accept(); }));
    EXPECT_TRUE(window.enabled);
    EXPECT_TRUE(driver.seen.empty());
}

TEST_F(PictureImportTest, EscapeDuringTheDialogsLoadingOrTheBlendStopsItsCallAndPlacesNothing) {
    // Each case names the server method to stop in and whether the import gets as far as its
    // dialog before that.
    struct Case {
        const char* what;
        const char* method;
        bool dialogShows;
    };
    // (The dialog has the server fit a picture larger than the grid.)
    const Case cases[] = {{"the dialog's loading", "imh03", false}, {"the blend", "imh04", true}};
    auto stops = std::make_shared<testsupport::StoppableImageServer>(server);
    // A real widget for the Escape key, as the fixture's window is a fake.
    QWidget shown;
    shown.show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The counter runs on over both cases, so each compares with its own starting value.
        const int stopped = stops->stopped();
        stops->stopIn(c.method);
        testsupport::EscapeWhenWaiting escape(*stops, &shown);
        bool dialogShown = false;
        EXPECT_FALSE(import(
            solidPicture(30, 30, Red),
            [&](frmImportPicture& dialog) {
                dialogShown = true;
                testsupport::control<Zbslider>(dialog, "sldTransparency").setValue(30);
                dialog.Accept();
            },
            core::ImageServer(stops)));
        // Shows that the key was really pressed during the call, so the import did not fail for
        // another reason.
        EXPECT_TRUE(escape.pressed());
        EXPECT_GT(stops->stopped(), stopped) << "the call watched the job's flag";
        EXPECT_EQ(dialogShown, c.dialogShows);
        EXPECT_EQ(log, Log{});
        EXPECT_TRUE(window.enabled);
    }
}

namespace {

// File > "Import…" with a fake window whose import records the picture.
class ImportFileTest : public PictureImportTest {
protected:
    CommandPage page{"Page", log};
    // Hands out the file names in answers in place of a real file dialog. With no name left it
    // acts as cancelled.
    ScriptedFileDialog fileDialog;
    DocumentDialogs dialogs{fileDialog};
    // Built after the members it refers to. One page serves for whichever tab is asked for.
    FileCommands commands{{
        .window = window,
        .jobs = jobs,
        .page = [this](int16_t) -> modMain::DocumentPage* { return &page; },
        .shownTab = [this] { return window.shown; },
        .dialogs = dialogs,
        .server = core::ImageServer(server),
    }};
    testsupport::TempDir dir;
};

} // namespace

TEST_F(ImportFileTest, APictureIsFittedWithin800PixelsAndPlacedOnTheGrid) {
    // 2000 x 500 is scaled by 800 / 2000 = 0.4 to 800 x 200. The 640 x 480 picture fits already
    // and keeps its size.
    testsupport::writeFile(dir.file("wide.png"), testsupport::imageBytes("PNG", 2000, 500, Red));
    testsupport::writeFile(dir.file("photo.png"), testsupport::imageBytes("PNG", 640, 480, Red));
    // The fake window reports the first import as placed, so the grid's tab is selected. The
    // second reports false, and the Mosaic tab has to stay.
    window.importPlaces = true;
    window.shown = MosaicTab;
    fileDialog.answers = {dir.file("wide.png")};
    commands.ImportPictureFile();
    window.importPlaces = false;
    window.shown = MosaicTab;
    fileDialog.answers = {dir.file("photo.png")};
    commands.ImportPictureFile();
    // Cancelled: nothing at all.
    commands.ImportPictureFile();

    Log imports;
    // The window records other calls too, so only the imports and tab changes are compared, in
    // their order.
    for (const std::string& call : window.calls)
        if (call.starts_with("ImportPicture") || call.starts_with("SelectTab"))
            imports.push_back(call);
    EXPECT_EQ(imports,
              (Log{"ImportPicture 800x200 Open picture...", "SelectTab 0", "ImportPicture 640x480 Open picture..."}));
    EXPECT_EQ(window.shown, MosaicTab);
    // Three texts for each import, the last one putting back the empty line. The cancelled file
    // dialog adds none, as no job was started.
    EXPECT_EQ(window.statusTexts, (Log{"Importing picture.", "Importing picture..", "", "Importing picture.",
                                       "Importing picture..", ""}));
    EXPECT_TRUE(window.enabled);
    // The picture's size comes from its bitmap's header: the server's
    // description measures every pixel, partly with no stop (seconds for a
    // large picture of few colours, while Escape waits).
    for (const std::string& call : server->calls)
        EXPECT_FALSE(call.starts_with("imh10")) << call;
}

TEST_F(ImportFileTest, EscapeWhileAFileIsReadOrFittedStopsItsCallAndPlacesNothing) {
    testsupport::writeFile(dir.file("photo.png"), testsupport::imageBytes("PNG", 640, 480, Red));
    auto stops = std::make_shared<testsupport::StoppableImageServer>(server);
    // The fixture's commands were built with the plain server, so this test needs its own set with
    // the stoppable one.
    FileCommands stoppable{{
        .window = window,
        .jobs = jobs,
        .page = [this](int16_t) -> modMain::DocumentPage* { return &page; },
        .shownTab = [this] { return window.shown; },
        .dialogs = dialogs,
        .server = core::ImageServer(stops),
    }};
    ModalDialogDriver driver(ModalDialogDriver::pressOK);
    QWidget shown;
    shown.show();
    // The two calls made before the window is given the picture. The second is reached even though
    // 640 x 480 needs no scaling down.
    for (const char* method : {"imh01", "imh03"}) {
        SCOPED_TRACE(method);
        const int stopped = stops->stopped();
        stops->stopIn(method);
        testsupport::EscapeWhenWaiting escape(*stops, &shown);
        window.statusTexts.clear();
        fileDialog.answers = {dir.file("photo.png")};
        stoppable.ImportPictureFile();
        EXPECT_TRUE(escape.pressed());
        EXPECT_GT(stops->stopped(), stopped) << "the call watched the job's flag";
        // Both stops fall before the second progress text: the line goes from its first text
        // straight back to empty.
        EXPECT_EQ(window.statusTexts, (Log{"Importing picture.", ""}));
        EXPECT_TRUE(window.enabled);
    }
    for (const std::string& call : window.calls)
        EXPECT_FALSE(call.starts_with("ImportPicture")) << call;
    EXPECT_TRUE(driver.seen.empty()) << "a cancel is no failure";
}

namespace {

// The server as built, each of whose calls begins only once `go` is set: the
// job that calls it runs until then, however busy the machine.
class ServerOnceLetGo final : public core::ImageServerConnection {
public:
    // Keeps a reference to the flag, which must therefore outlive this connection and those made
    // by watching().
    ServerOnceLetGo(std::shared_ptr<core::ImageServerConnection> next, const std::atomic<bool>& go)
        : next_(std::move(next)), go_(go) {}

    std::string call(std::string_view method, std::span<const platform::AutomationValue> arguments) override {
        // Holds up the job that makes the call, while the window's events go on, which is what
        // lets the Cancel button appear.
        jobtest::waitFor(go_);
        return next_->call(method, arguments);
    }
    core::ImageBytes callForBytes(std::string_view method,
                                  std::span<const platform::AutomationValue> arguments) override {
        jobtest::waitFor(go_);
        return next_->callForBytes(method, arguments);
    }
    // The watched connection is wrapped again. Returned bare, it would start its calls without
    // waiting for the flag.
    std::shared_ptr<core::ImageServerConnection> watching(const std::atomic<bool>& stop) const override {
        return std::make_shared<ServerOnceLetGo>(next_->watching(stop), go_);
    }

private:
    std::shared_ptr<core::ImageServerConnection> next_;
    const std::atomic<bool>& go_;
};

} // namespace

// A camera's photo takes the server seconds to read; the job's Cancel button
// stops the call it is in, and the next import works as ever. (The calls
// begin once the Cancel button shows, which the button is then pressed in.)
TEST_F(ImportFileTest, OnTheBuiltServerTheCancelButtonStopsAPhotosImportAndTheNextOneWorks) {
    QImage photo(6000, 4000, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y) {
        // Format_RGB32 stores each pixel as a 32-bit QRgb, so a scan line can be written as an
        // array of them.
        auto* line = reinterpret_cast<QRgb*>(photo.scanLine(y));
        for (int x = 0; x < photo.width(); ++x)
            line[x] = qRgb(x * 7 % 256, y * 13 % 256, (x ^ y) % 256);
    }
    ASSERT_TRUE(photo.save(QString::fromStdString(dir.file("photo.jpg")), "JPEG"));
    testsupport::writeFile(dir.file("small.png"), testsupport::imageBytes("PNG", 40, 30, Red));
    // Atomic because the poll sets it while the job's call is waiting on it. It comes before
    // builtServer, which refers to it.
    std::atomic<bool> boxShown = false;
    // A new server object per call, as the program makes them.
    const core::ImageServer builtServer(
        std::make_shared<ServerOnceLetGo>(std::make_shared<core::LumexaConnection>(), boxShown));
    FileCommands onBuiltServer{{
        .window = window,
        .jobs = jobs,
        .page = [this](int16_t) -> modMain::DocumentPage* { return &page; },
        .shownTab = [this] { return window.shown; },
        .dialogs = dialogs,
        .server = builtServer,
    }};
    QWidget shown;
    shown.show();
    // An empty picture stands for the way through File > Import, a filled one for the way of a
    // paste.
    const std::vector<std::pair<std::string, platform::gui::Picture>> pastes{
        {"a file", {}}, {"a pasted picture", platform::gui::Picture(photo)}};
    for (const auto& [what, pasted] : pastes) {
        SCOPED_TRACE(what);
        // Set back for each turn, so that the calls wait again until the new Cancel button shows.
        boxShown = false;
        bool cancelled = false;
        // Takes two turns. The first that finds the button sets boxShown, which lets the server's
        // call begin; the next finds both and clicks. The click therefore comes after the call was
        // let go.
        jobtest::Poll clickCancel([&] {
            QPushButton* button = jobtest::cancelButton();
            if (button && boxShown) {
                QTest::mouseClick(button, Qt::LeftButton);
                cancelled = true;
            }
            // The server's call begins now, pressed at the poll's next turn.
            boxShown = boxShown || button;
            return cancelled;
        });
        window.calls.clear();
        // Starts as true, so the check below passes only if one of the branches has found that
        // nothing was placed.
        bool placed = true;
        if (pasted.isEmpty()) {
            fileDialog.answers = {dir.file("photo.jpg")};
            onBuiltServer.ImportPictureFile();
            placed = false;
            // The command's outcome is read from the fake window: an ImportPicture call would mean
            // that the photo was read to its end.
            for (const std::string& call : window.calls)
                placed = placed || call.starts_with("ImportPicture");
        } else {
            placed = import(
                pasted, [](frmImportPicture& dialog) { dialog.Accept(); }, builtServer);
        }
        EXPECT_TRUE(cancelled) << "the Cancel button showed while the server read the photo";
        EXPECT_FALSE(placed);
        EXPECT_TRUE(window.enabled);
    }
    EXPECT_EQ(log, Log{});

    // Left set, so the calls of the next imports begin at once, without waiting for a button.
    boxShown = true;
    window.importPlaces = true;
    fileDialog.answers = {dir.file("small.png")};
    onBuiltServer.ImportPictureFile();
    // The tab is selected only after a placed import, so this last call proves that the file went
    // through.
    EXPECT_EQ(window.calls.back(), "SelectTab 0");
    EXPECT_TRUE(import(
        solidPicture(4, 4, Red), [](frmImportPicture& dialog) { dialog.Accept(); }, builtServer));
    EXPECT_EQ(log, Log{"Grid SetWorkpicture 8x8"});
}

// Each refusal says why, as the user reads it, with none of the image
// library's places in its sources; the line shows again what it showed.
TEST_F(ImportFileTest, AFileThatIsNoPictureIsMessage10WithTheReasonAndEndsTheBusyState) {
    // 2000 open groups, far above the 256 levels named in the expected reason. The elements are
    // left unclosed.
    std::string nested = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">";
    for (int level = 0; level < 2000; ++level)
        nested += "<g>";
    const struct {
        const char* name;
        std::string bytes;
        const char* reason; // what the reason holds
    } refused[] = {
        {"broken.png", "\x89PNG\r\n\x1a\n not a picture", "Insufficient image data"},
        {"document.pdf", "%PDF-1.4\n1 0 obj\n<<>>\nendobj\ntrailer\n<<>>\n%%EOF\n", "security policy \"PDF\""},
        {"deep.svg", nested, "An SVG may nest its elements at most 256 deep"},
        // A desktop link.
        {"picture.desktop", "[Desktop Entry]\nType=Link\nURL=https://example.com/picture.png\n",
         "No decode delegate for this image format"},
    };
    const std::string shownBefore = "Portfolio: garden.vjPort";
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        testsupport::writeFile(dir.file(c.name), c.bytes);
        // Gives the line a text of its own, so that putting it back can be told from merely
        // emptying it.
        window.SetStatusText(shownBefore);
        ModalDialogDriver driver(ModalDialogDriver::pressOK);
        fileDialog.answers = {dir.file(c.name)};
        commands.ImportPictureFile();
        EXPECT_EQ(messageCodes(driver), (std::vector<int>{10}));
        ASSERT_EQ(driver.seen.size(), 1u);
        const std::string& message = driver.seen[0].message;
        const size_t reason = message.find("\nReason: ");
        ASSERT_NE(reason, std::string::npos) << message;
        // "\nReason: " has 9 characters, so the line starts at reason + 9 and runs to the next
        // newline. If there is none, npos less the offset is still longer than the rest, and
        // substr stops at the end.
        const std::string line = message.substr(reason + 9, message.find('\n', reason + 1) - reason - 9);
        EXPECT_TRUE(line.starts_with("Invalid image")) << line;
        EXPECT_NE(line.find(c.reason), std::string::npos) << line;
        EXPECT_EQ(line.find(" @ "), std::string::npos) << line;
        EXPECT_EQ(line.find("`"), std::string::npos) << line;
        EXPECT_EQ(window.statusText, shownBefore);
        EXPECT_TRUE(window.enabled);
    }
    for (const std::string& call : window.calls)
        EXPECT_FALSE(call.starts_with("ImportPicture")) << call;
}

namespace {

// The main window with edit pages: Paste shows the real import dialog.
class WondraPasteTest : public WondraTest {
protected:
    std::unique_ptr<frmWondra> startedWithEditPages() {
        // Starts from the fixture's usual environment and replaces the makers of the pages, so the
        // window is real and its pages are fakes.
        frmWondra::Environment made = environment();
        const char* names[] = {"Grid", "Art", "Mosaic", "Portfolio", "Presentation"};
        for (size_t tab = 0; tab < made.pages.size(); ++tab)
            made.pages[tab] = [this, tab, name = names[tab]](const modMain::PageContext&) {
                auto page = std::make_unique<EditPage>(name, editLog);
                // The window owns the page, so this pointer is good only for as long as the window
                // lives.
                editPages[tab] = page.get();
                return page;
            };
        auto window = std::make_unique<frmWondra>(std::move(made));
        EXPECT_TRUE(window->Show());
        // The pages must have been made by now, or this pointer would still be null.
        EditPage& grid = *editPages[GridDesignTab];
        grid.gridWidth = 8;
        grid.gridHeight = 8;
        grid.picture = solidPicture(8, 8, Green);
        return window;
    }

    Log editLog;
    std::array<EditPage*, modMain::PageCount> editPages{};
};

} // namespace

TEST_F(WondraPasteTest, PasteOnTheMosaicPagePlacesThePictureByARealClickWhileTheWindowIsBusy) {
    auto window = startedWithEditPages();
    QGuiApplication::clipboard()->setImage(testsupport::solidImage(4, 4, Red));
    window->SelectTab(MosaicTab);
    // Drops whatever starting the window and changing its tab have logged, so the log below holds
    // the paste alone.
    editLog.clear();

    bool busyWhileShown = false;
    bool usable = false;
    // Makes an answer that clicks the named button. It records the state of window and dialog
    // first, since the click ends the dialog.
    const auto clickOn = [&](const char* name) {
        return [&, name](frmImportPicture& dialog) {
            QPushButton* button = named<QPushButton>(dialog, name);
            // The window is disabled for the whole import, but the dialog must not be caught by
            // that, or nobody could answer it.
            busyWhileShown = !window->Enabled();
            usable = dialog.isEnabled() && button->isEnabled();
            // Sent as mouse events, unlike click(), so it has an effect only if the button can
            // really be reached.
            QTest::mouseClick(button, Qt::LeftButton);
            // A click that did not reach it leaves the test hanging otherwise.
            if (dialog.isVisible())
                dialog.reject();
        };
    };
    {
        ModalAnswer<frmImportPicture> cancel(clickOn("cmdCancel"));
        namedAction(*window, "mnuEditPaste")->trigger();
        EXPECT_EQ(cancel.answered, 1);
    }
    EXPECT_TRUE(busyWhileShown);
    EXPECT_TRUE(usable);
    EXPECT_EQ(editLog, Log{});
    EXPECT_EQ(named<ZbTabStrip>(*window, "ZbTabStrip1")->SelectedTab(), MosaicTab);

    {
        ModalAnswer<frmImportPicture> ok(clickOn("cmdOK"));
        namedAction(*window, "mnuEditPaste")->trigger();
        EXPECT_EQ(ok.answered, 1);
    }
    EXPECT_TRUE(busyWhileShown);
    EXPECT_TRUE(usable);
    // The picture goes to the Grid page although the paste began on Mosaic, and the Grid tab comes
    // to the front.
    EXPECT_EQ(editLog, Log{"Grid SetWorkpicture 8x8"});
    EXPECT_TRUE(testsupport::nearColour(editPages[GridDesignTab]->picture.image().pixelColor(0, 0), Red, 24));
    EXPECT_EQ(named<ZbTabStrip>(*window, "ZbTabStrip1")->SelectedTab(), GridDesignTab);
    EXPECT_TRUE(window->Enabled());
    // The clipboard is shared with the tests that follow, so the picture is not left on it.
    QGuiApplication::clipboard()->clear();
}
