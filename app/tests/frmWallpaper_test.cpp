/*
 * Tests the wallpaper dialog from the picture it is given to the bitmap the desktop receives. The
 * dialog resizes through an image server, at preview scale for its own picture and at full size
 * for Save tile and Set wallpaper, and the fixtures record those calls together with the bitmaps
 * handed over. Time is a fake clock that moves only when a test advances it, after which the test
 * raises the timer's signal itself. One fixture runs jobs in place, one lets the window turn while
 * they run so that Escape can stop them, and one uses the desktop's own setters with stub
 * programs.
 */
#include "FileCommandFakes.h"
#include "ModalAnswer.h"
#include "WondraFixture.h"
#include "app/PageTable.h"
#include "app/frmEmail.h"
#include "app/frmWallpaper.h"
#include "core/ui/Jobs.h"
#include "core/ui/WindowServices.h"
#include "platform/gui/Screen.h"
#include "platform/gui/tests/StubPrograms.h"
#include "platform/widgets/TwipsGeometry.h"
#include "testsupport/BuiltImageServer.h"
#include "testsupport/EscapeWhenWaiting.h"
#include "testsupport/NamedControl.h"
#include "testsupport/StoppableImageServer.h"
#include "testsupport/TempDir.h"
#include "widgets/ShapeControl.h"
#include "widgets/Zbslider.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTimer>
#include <gtest/gtest.h>
#include <set>
#include <sstream>

using testsupport::named;
using testsupport::namedArray;

namespace fs = std::filesystem;
using platform::gui::geometryTwips;
using platform::gui::WallpaperPlacement;
using platform::gui::WallpaperResult;

namespace {

// Only these two colours go in, so a third one in a result can come only from smoothing.
const QColor DesignRed(220, 30, 30);
const QColor DesignBlue(30, 40, 210);

// An 8 x 8 design of red and blue cells, as the Grid Design page gives it
// (one pixel a cell).
platform::gui::Picture checkerDesign() {
    QImage cells(8, 8, QImage::Format_RGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            cells.setPixelColor(x, y, (x + y) % 2 ? DesignRed : DesignBlue);
    return platform::gui::Picture(cells);
}

size_t colourCount(const QImage& image) {
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    return colours.size();
}

// Takes the wallpaper, keeping what the desktop was given, and answers as
// told.
class RecordingSetter : public platform::gui::WallpaperSetter {
public:
    struct Call {
        std::string path;
        WallpaperPlacement placement;
        QImage bitmap; // as it was when the desktop got it
    };

    WallpaperResult SetWallpaper(const std::string& path, WallpaperPlacement placement,
                                 const platform::gui::StopAsked&) override {
        // The file is read here and now, because the dialog may remove or replace it once this
        // returns. A file that cannot be read gives a null image of size 0 x 0, which fails the
        // size checks.
        calls.push_back({path, placement, QImage(QString::fromStdString(path))});
        return answer;
    }

    std::vector<Call> calls;
    WallpaperResult answer;
};

// The wallpaper dialog on a 1024 x 768 screen at 15 twips per pixel, a fake
// clock and the image server as built, its calls recorded.
class WallpaperTest : public testing::Test {
public:
    // Runs once for each suite, those of the derived fixtures included, since they inherit it.
    static void SetUpTestSuite() { testsupport::registerBuiltImageServer(); }

    void SetUp() override {
        // Set before a form is made, since the form takes its sizes from them. 1024 x 768 pixels
        // are 15360 x 11520 twips here.
        platform::gui::setTwipsPerPixel(15);
        platform::gui::setScreenMetrics(platform::gui::ScreenMetrics{1024, 768, 32});
    }
    void TearDown() override {
        // Both settings outlive the test unless they are undone, and would reach the tests that
        // run after it.
        platform::gui::setScreenMetrics(std::nullopt);
        platform::gui::setTwipsPerPixel(0);
    }

protected:
    // The form gets the fixture's window, jobs and clock, so it must go before the fixture does.
    // With neither a desktop nor a folder given, bitmaps go to the temporary folder; with a
    // desktop alone the folder stays empty, which leaves the choice of folder to the program; a
    // given folder is used as it is.
    std::unique_ptr<frmWallpaper> loaded(const platform::gui::Picture& picture, bool smooth,
                                         std::shared_ptr<platform::gui::WallpaperSetter> desktop = nullptr,
                                         fs::path folder = {}) {
        auto form = std::make_unique<frmWallpaper>(
            frmWallpaper::Services{window, jobs, dialogs, desktop ? desktop : setter, core::ImageServer(server),
                                   [this] { return now; }, folder.empty() && !desktop ? bitmaps.path() : folder},
            WallpaperRequest{.Workpicture = picture, .Smooth = smooth});
        form->Load();
        return form;
    }
    // A millisecond is 10000 units of the clock, so advance(250) adds 2500000. The product is
    // taken in 64 bits, as a 32-bit int would overflow past 214748 ms.
    void advance(int milliseconds) { now.tenThousandths += int64_t(milliseconds) * 10000; }
    // Raises the signal directly, whether or not the timer is running, so a test needs neither an
    // event loop nor real time.
    static void tick(frmWallpaper& form) { QMetaObject::invokeMethod(named<QTimer>(form, "Timer1"), "timeout"); }
    // Lets the sliders rest and the timer draw.
    void settle(frmWallpaper& form) {
        // 250 ms is past the 200 ms for which the sliders must rest before a redraw.
        advance(250);
        tick(form);
    }
    static QImage previewOf(const frmWallpaper& form) { return named<QLabel>(form, "picPreview")->pixmap().toImage(); }

    TabbedWindow window;
    // In place: these tests look at what is made, not at the job.
    modMain::InlineJobs jobs;
    ScriptedFileDialog fileDialog;
    // Made from fileDialog, which must therefore be declared before it.
    DocumentDialogs dialogs{fileDialog};
    std::shared_ptr<ForwardingServer> server =
        std::make_shared<ForwardingServer>(std::make_shared<core::LumexaConnection>());
    std::shared_ptr<RecordingSetter> setter = std::make_shared<RecordingSetter>();
    core::Currency now{};
    // Takes the wallpaper bitmaps, while files takes what Save tile writes, so each can be checked
    // alone.
    testsupport::TempDir bitmaps;
    testsupport::TempDir files;
};

// The scale is 400 / 1024 = 0.390625, at which 768 pixels become 300. The preview lies one pixel
// inside the desktop shape on each side, hence 402 - 2 by 300 - 2.
TEST_F(WallpaperTest, OnA1024By768ScreenTheDesktopIs402By300AndTheFullScreenPreview400By298) {
    auto form = loaded(checkerDesign(), false);
    EXPECT_EQ(form->windowTitle(), "Wallpaper Wondra!");
    EXPECT_EQ(form->PreviewScale(), 0.390625);
    EXPECT_EQ(named<Zbslider>(*form, "sldWidth")->Max(), 1024);
    EXPECT_EQ(named<Zbslider>(*form, "sldWidth")->Value(), 1024);
    EXPECT_EQ(named<Zbslider>(*form, "sldHeight")->Max(), 768);
    EXPECT_EQ(named<Zbslider>(*form, "sldHeight")->Value(), 768);
    EXPECT_EQ(named<ShapeControl>(*form, "shpBack")->geometry(), QRect(28, 37, 402, 300));
    EXPECT_EQ(named<ShapeControl>(*form, "shpBack")->FillColor(), 0xDEC4B0); // LightSteelBlue
    EXPECT_EQ(named<QLabel>(*form, "picPreview")->geometry(), QRect(29, 38, 400, 298));
    EXPECT_EQ(previewOf(*form).size(), QSize(400, 298));
    EXPECT_TRUE(namedArray<QRadioButton>(*form, "optSize")[0]->isChecked());
    EXPECT_FALSE(named<QGroupBox>(*form, "frTile")->isEnabled());
    // No setter here has a temporary mode.
    EXPECT_FALSE(namedArray<QRadioButton>(*form, "optChange")[0]->isEnabled());
    EXPECT_TRUE(namedArray<QRadioButton>(*form, "optChange")[1]->isChecked());
    // Taking the list also empties it, so the next check sees only what came after this one.
    EXPECT_EQ(server->takeResizes(), std::vector<std::string>{"400x298 mode 0"});
    // Loading moved the sliders: one more drawing once they rest.
    EXPECT_TRUE(named<QTimer>(*form, "Timer1")->isActive());
    settle(*form);
    EXPECT_EQ(server->takeResizes(), std::vector<std::string>{"400x298 mode 0"});
    EXPECT_FALSE(named<QTimer>(*form, "Timer1")->isActive());
}

// Both sliders start at 1024 / 10 = 102 pixels with the fraction dropped. In the preview 102 x
// 0.390625 = 39.8 becomes 40, and centring gives (402 - 40) / 2 = 181 and (300 - 40) / 2 = 130
// from the desktop shape's corner.
TEST_F(WallpaperTest, CenteredAndTiledStartFromASquareATenthOfTheScreenWide) {
    auto form = loaded(checkerDesign(), true);
    settle(*form);
    server->takeResizes();

    // The options are, in order, full screen, centred and tiled.
    namedArray<QRadioButton>(*form, "optSize")[1]->click();
    EXPECT_TRUE(named<QGroupBox>(*form, "frTile")->isEnabled());
    EXPECT_EQ(named<Zbslider>(*form, "sldWidth")->Value(), 102);
    EXPECT_EQ(named<Zbslider>(*form, "sldHeight")->Value(), 102);
    // 102 pixels at the preview's scale, centred on the desktop.
    EXPECT_EQ(server->takeResizes(), std::vector<std::string>{"40x40 mode 1"});
    EXPECT_EQ(named<QLabel>(*form, "picPreview")->geometry(), QRect(28 + 181, 37 + 130, 40, 40));

    namedArray<QRadioButton>(*form, "optSize")[2]->click();
    EXPECT_EQ(named<Zbslider>(*form, "sldWidth")->Value(), 102);
    EXPECT_EQ(named<QLabel>(*form, "picTile")->pixmap().size(), QSize(40, 40));
    // The tiles cover the desktop, cut at its edges.
    const QImage tiled = previewOf(*form);
    EXPECT_EQ(tiled.size(), QSize(400, 298));
    const QImage tile = named<QLabel>(*form, "picTile")->pixmap().toImage();
    // Each point is taken back into a single tile, (399, 297) to (39, 17) and (363, 281) to (3,
    // 1), so the pattern must start at the top left corner.
    for (const QPoint at : {QPoint(0, 0), QPoint(45, 7), QPoint(399, 297), QPoint(363, 281)})
        EXPECT_EQ(tiled.pixel(at), tile.pixel(at.x() % 40, at.y() % 40)) << at.x() << "," << at.y();

    namedArray<QRadioButton>(*form, "optSize")[0]->click();
    EXPECT_FALSE(named<QGroupBox>(*form, "frTile")->isEnabled());
    EXPECT_EQ(named<Zbslider>(*form, "sldWidth")->Value(), 1024);
    EXPECT_EQ(named<Zbslider>(*form, "sldHeight")->Value(), 768);
    EXPECT_EQ(named<QLabel>(*form, "picPreview")->geometry(), QRect(29, 38, 400, 298));
}

// The clock ticks during the burst without a drawing, because each move starts the rest anew. The
// last move is followed by 30 + 170 = 200 ms, which is not enough, and one more millisecond is.
TEST_F(WallpaperTest, ASliderBurstRedrawsOnceAfterTheSlidersRest) {
    auto form = loaded(checkerDesign(), false);
    namedArray<QRadioButton>(*form, "optSize")[1]->click();
    settle(*form);
    server->takeResizes();

    for (int16_t width : {110, 150, 190, 230, 256}) {
        named<Zbslider>(*form, "sldWidth")->setValue(width);
        advance(30);
        tick(*form);
    }
    advance(170); // 200 ms since the last move: not yet more
    tick(*form);
    EXPECT_TRUE(server->takeResizes().empty());
    EXPECT_TRUE(named<QTimer>(*form, "Timer1")->isActive());
    advance(1);
    tick(*form);
    // Only the last width is drawn: 256 x 0.390625 = 100 across, while the untouched height of 102
    // gives 40.
    EXPECT_EQ(server->takeResizes(), std::vector<std::string>{"100x40 mode 0"});
    EXPECT_FALSE(named<QTimer>(*form, "Timer1")->isActive());
    EXPECT_EQ(named<QTimer>(*form, "Timer1")->interval(), 25);
}

TEST_F(WallpaperTest, FullScreenAlwaysUsesTheScreensSizeAndTheOthersTheSliders) {
    auto form = loaded(checkerDesign(), false);
    // These values count for nothing while full screen is chosen: the saved tile is still 1024 x
    // 768.
    named<Zbslider>(*form, "sldWidth")->setValue(300);
    named<Zbslider>(*form, "sldHeight")->setValue(200);
    const std::string tile = files.file("tile.png");
    fileDialog.answers = {tile};
    named<QPushButton>(*form, "cmdSave")->click();
    EXPECT_EQ(fileDialog.requests.at(0).fileName, "Save tile");
    EXPECT_EQ(QImage(QString::fromStdString(tile)).size(), QSize(1024, 768));
    named<QPushButton>(*form, "cmdWallpaper")->click();
    ASSERT_EQ(setter->calls.size(), 1u);
    EXPECT_EQ(setter->calls[0].bitmap.size(), QSize(1024, 768));
    EXPECT_EQ(setter->calls[0].placement, WallpaperPlacement::Stretched);

    namedArray<QRadioButton>(*form, "optSize")[2]->click();
    // Choosing tiled set both sliders to 102, so the tile becomes 102 x 50. Nothing settles first:
    // saving goes by the sliders and does not wait for the preview.
    named<Zbslider>(*form, "sldHeight")->setValue(50);
    const std::string secondTile = files.file("tile2.png");
    fileDialog.answers = {secondTile};
    named<QPushButton>(*form, "cmdSave")->click();
    EXPECT_EQ(QImage(QString::fromStdString(secondTile)).size(), QSize(102, 50));
    named<QPushButton>(*form, "cmdWallpaper")->click();
    ASSERT_EQ(setter->calls.size(), 2u);
    EXPECT_EQ(setter->calls[1].bitmap.size(), QSize(102, 50));
    EXPECT_EQ(setter->calls[1].placement, WallpaperPlacement::Tiled);
}

TEST_F(WallpaperTest, ADesignKeepsSharpCellsInTheBitmapAndArtWorkIsSmoothed) {
    for (const bool smooth : {false, true}) {
        auto form = loaded(checkerDesign(), smooth);
        server->takeResizes();
        named<QPushButton>(*form, "cmdWallpaper")->click();
        // The first resize after the click is the bitmap's; mode 0 keeps the cells sharp, mode 1
        // smooths them.
        EXPECT_EQ(server->takeResizes().front(), std::string("1024x768 mode ") + (smooth ? "1" : "0"));
        const QImage bitmap = setter->calls.back().bitmap;
        ASSERT_EQ(bitmap.size(), QSize(1024, 768));
        if (smooth) {
            EXPECT_GT(colourCount(bitmap), 2u);
        } else {
            // A cell is 1024 / 8 = 128 pixels wide, so the blue one covers 0 to 127 and red starts
            // at 128.
            EXPECT_EQ(colourCount(bitmap), 2u);
            EXPECT_EQ(bitmap.pixelColor(127, 0), DesignBlue); // the first cell ends on its edge
            EXPECT_EQ(bitmap.pixelColor(128, 0), DesignRed);
        }
    }
}

TEST_F(WallpaperTest, ACancelledSaveDoesNothingAndAFailedSaveIsMessage40) {
    // Must exist before the click: a message box is modal and would hold the test until something
    // presses OK.
    ModalDialogDriver driver(ModalDialogDriver::pressOK);
    auto form = loaded(checkerDesign(), false);
    // No answer is scripted, which counts as a cancelled save.
    named<QPushButton>(*form, "cmdSave")->click();
    EXPECT_TRUE(driver.seen.empty());
    EXPECT_TRUE(fs::is_empty(files.path()));

    // The folder does not exist, so the picture cannot be written there.
    fileDialog.answers = {files.file("no/such/folder/tile.png")};
    named<QPushButton>(*form, "cmdSave")->click();
    EXPECT_EQ(messageCodes(driver), std::vector<int>{40});
}

TEST_F(WallpaperTest, ABitmapThatCannotBeWrittenIsMessage40AndReachesNoDesktop) {
    ModalDialogDriver driver(ModalDialogDriver::pressOK);
    // A plain file stands where the folder should be, so no bitmap can be made inside it.
    const std::string notAFolder = files.file("file");
    testsupport::writeFile(notAFolder, "");
    auto form = loaded(checkerDesign(), false, setter, notAFolder);
    named<QPushButton>(*form, "cmdWallpaper")->click();
    EXPECT_EQ(messageCodes(driver), std::vector<int>{40});
    EXPECT_TRUE(setter->calls.empty());
    EXPECT_EQ(window.statusText, "");
}

// The lengths of the pictures the server was asked to resize, forgetting
// every call made so far.
std::vector<int> resizedLengths(ForwardingServer& server) {
    std::vector<int> lengths;
    for (const std::string& call : server.calls) {
        // The words are the method, then two numbers; a call without both numbers fails to parse
        // and is passed over. A call that starts with imh08 300 5000 adds 5000.
        std::istringstream words(call);
        std::string method;
        int height = 0, length = 0;
        if (words >> method >> height >> length && method == "imh08")
            lengths.push_back(length);
    }
    server.calls.clear();
    return lengths;
}

TEST_F(WallpaperTest, APictureLargerThanTheMonitorIsFittedDownOnceAndEachPreviewFitsThatCopy) {
    const platform::gui::Picture large = solidPicture(2000, 1500, DesignBlue);
    auto form = loaded(large, true);
    // A copy of the desktop area's 402 x 300; the first preview fitted
    // from it.
    EXPECT_EQ(server->takeResizes(), (std::vector<std::string>{"402x300 mode 1", "400x298 mode 1"}));
    EXPECT_EQ(previewOf(*form).size(), QSize(400, 298));
    settle(*form);
    server->calls.clear();

    // The copy has 402 x 300 = 120600 pixels against 3000000, about one in 25, so its length is
    // held under a twentieth of the whole.
    const int wholePicture = static_cast<int>(large.fileBytes().size());
    // Full screen is already chosen on loading, so it comes last: each click is then a real
    // change, and the dialog ends in full screen for the checks after the loop.
    for (const size_t type : {1u, 2u, 0u}) {
        namedArray<QRadioButton>(*form, "optSize")[type]->click();
        const std::vector<int> lengths = resizedLengths(*server);
        ASSERT_EQ(lengths.size(), 1u) << type;
        EXPECT_LT(lengths[0], wholePicture / 20) << type;
    }
    EXPECT_EQ(previewOf(*form).size(), QSize(400, 298));
    // The bitmap is made of the whole picture.
    named<QPushButton>(*form, "cmdWallpaper")->click();
    EXPECT_EQ(resizedLengths(*server).front(), wholePicture);
    EXPECT_EQ(setter->calls.at(0).bitmap.size(), QSize(1024, 768));
}

// The dialog as the program runs it: each resizing a job of its own, through
// a server whose chosen method waits until its job is stopped.
class WallpaperJobsTest : public WallpaperTest {
protected:
    // Settling uses up the redraw that loading leaves waiting, so that it cannot be mistaken for
    // the one under test.
    std::unique_ptr<frmWallpaper> shown(const platform::gui::Picture& picture) {
        auto form = std::make_unique<frmWallpaper>(frmWallpaper::Services{window, windowJobs, dialogs, setter,
                                                                          core::ImageServer(stops),
                                                                          [this] { return now; }, bitmaps.path()},
                                                   WallpaperRequest{.Workpicture = picture, .Smooth = true});
        EXPECT_TRUE(form->Load());
        form->show();
        settle(*form);
        return form;
    }
    // What a stopped step must leave as it was.
    std::string state(const frmWallpaper& form) const {
        // The cache keys show whether a picture was replaced, even by a newly made one that looks
        // the same. Files are listed with their sizes, so a half-written or forgotten one shows as
        // a difference.
        std::ostringstream described;
        described << "type " << form.Type() << (named<QGroupBox>(form, "frTile")->isEnabled() ? " sized" : "")
                  << " sliders " << named<Zbslider>(form, "sldWidth")->Value() << "x"
                  << named<Zbslider>(form, "sldHeight")->Value() << " preview "
                  << named<QLabel>(form, "picPreview")->pixmap().cacheKey() << " at "
                  << named<QLabel>(form, "picPreview")->x() << "," << named<QLabel>(form, "picPreview")->y() << " tile "
                  << named<QLabel>(form, "picTile")->pixmap().cacheKey() << " set " << setter->calls.size()
                  << " status '" << window.statusText << "'" << (window.enabled ? "" : " busy")
                  << (form.isVisible() ? "" : " hidden");
        for (const fs::path& folder : {bitmaps.path(), files.path()})
            for (const auto& entry : fs::directory_iterator(folder))
                described << "\nfile " << entry.path().filename().string() << " " << entry.file_size();
        return described.str();
    }

    // Built from window, a member of the base class and so already made.
    modMain::WindowJobs windowJobs{&window, &window};
    std::shared_ptr<testsupport::StoppableImageServer> stops =
        std::make_shared<testsupport::StoppableImageServer>(server);
};

// One form goes through the rows in turn, so each row starts from what the one before left: the
// width of 300 set in the second row stays for the rest. In the two writing rows the resizing goes
// through and only the later call waits, which checks that nothing made by then is left behind.
TEST_F(WallpaperJobsTest, EscapeStopsEachResizingWhileTheWindowTurnsAndLeavesTheDialogAsItWas) {
    ModalDialogDriver driver(ModalDialogDriver::pressOK);
    auto form = shown(checkerDesign());
    const auto click = [](const char* button) {
        return [button](frmWallpaper& dialog) { named<QPushButton>(dialog, button)->click(); };
    };
    // The file name must be scripted, or the save would count as cancelled and never reach the
    // server.
    const auto answered = [this](const char* file) {
        return [this, file](WallpaperJobsTest&, frmWallpaper&) { fileDialog.answers = {files.file(file)}; };
    };
    const auto nothing = [](WallpaperJobsTest&, frmWallpaper&) {};
    const struct {
        const char* step;
        // The server's method whose call waits until the job is stopped.
        const char* waitsIn;
        std::function<void(WallpaperJobsTest&, frmWallpaper&)> setUp;
        std::function<void(frmWallpaper&)> run;
    } steps[] = {
        // The option stays as it was, and the sliders and the Size frame.
        {"a change of type", "imh08", nothing,
         [](frmWallpaper& dialog) { namedArray<QRadioButton>(dialog, "optSize")[2]->click(); }},
        // The slider moved stays where it is, the preview as it was.
        {"the redraw once the sliders rest", "imh08",
         [](WallpaperJobsTest&, frmWallpaper& dialog) { named<Zbslider>(dialog, "sldWidth")->setValue(300); },
         [this](frmWallpaper& dialog) { settle(dialog); }},
        {"Save tile, the resizing", "imh08", answered("tile.png"), click("cmdSave")},
        {"Save tile, the writing", "imh02", answered("tile.png"), click("cmdSave")},
        // No bitmap left, nothing set.
        {"Set wallpaper, the resizing", "imh08", nothing, click("cmdWallpaper")},
        // (A bitmap is converted by the server and written by the program.)
        {"Set wallpaper, the writing", "imh07", nothing, click("cmdWallpaper")},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.step);
        step.setUp(*this, *form);
        // Taken after setUp, since a moved slider belongs to what must be kept.
        const std::string before = state(*form);
        const int stoppedBefore = stops->stopped();
        // Set after setUp, so that no call made in preparing the step is held.
        stops->stopIn(step.waitsIn);
        {
            // (Pressed from the event loop, which turns only when the call
            // waits on a worker.)
            testsupport::EscapeWhenWaiting escape(*stops, form.get());
            step.run(*form);
            EXPECT_TRUE(escape.pressed());
        }
        stops->stopIn("");
        EXPECT_EQ(stops->stopped() - stoppedBefore, 1) << "Escape stopped the call";
        EXPECT_EQ(state(*form), before);
    }
    EXPECT_TRUE(driver.seen.empty()) << "a stop is no failure";
    // The dialog goes on working.
    namedArray<QRadioButton>(*form, "optSize")[1]->click();
    EXPECT_EQ(named<QLabel>(*form, "picPreview")->pixmap().size(), QSize(40, 40));
}

// The desktop's own setters, stubbed, writing into a data folder of the
// test's own.
class DesktopWallpaperTest : public WallpaperTest {
protected:
    void SetUp() override {
        WallpaperTest::SetUp();
        // Stubs take the place of the desktop's programs, so the tests can list what was started
        // and leave the real desktop alone.
        for (const char* name : {"gsettings", "plasma-apply-wallpaperimage"})
            stubs.add(name);
    }

    // The variable is kept in a member so that it still holds when the button is clicked, after
    // this returns. No folder is passed, so the bitmap goes to the user's data folder.
    std::unique_ptr<frmWallpaper> onDesktop(const std::string& desktop) {
        current = std::make_unique<testsupport::ScopedEnvironmentVariable>("XDG_CURRENT_DESKTOP", desktop);
        return loaded(checkerDesign(), false, std::make_shared<platform::gui::DesktopWallpaperSetter>());
    }
    // The wallpaper bitmaps in the user's data folder.
    std::vector<fs::path> bitmapsInDataFolder() const {
        // Lists whatever is there, so a count of one also shows that no other file was left. The
        // folder must exist, as directory_iterator throws when it does not.
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dataFolder()))
            found.push_back(entry.path());
        return found;
    }
    // On Linux this path lies under XDG_DATA_HOME, which the fixture points at its temporary
    // folder.
    static fs::path dataFolder() {
        return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdString();
    }

    testsupport::TempDir dataHome;
    // Uses the path of dataHome, so it is declared after it, and is undone before that folder
    // goes.
    testsupport::ScopedEnvironmentVariable dataHomeVariable{"XDG_DATA_HOME", dataHome.path().string()};
    std::unique_ptr<testsupport::ScopedEnvironmentVariable> current;
    StubPrograms stubs;
};

TEST_F(DesktopWallpaperTest, EachSetWritesABitmapOfANewNameInTheDataFolderAndRemovesTheOlder) {
    auto form = onDesktop("KDE");
    // Makes sure the data folder is the test's own before anything is written or counted; rfind
    // with position 0 matches only at the start.
    ASSERT_EQ(dataFolder().string().rfind(dataHome.path().string(), 0), 0u);
    named<QPushButton>(*form, "cmdWallpaper")->click();
    const std::vector<fs::path> first = bitmapsInDataFolder();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_TRUE(first[0].filename().string().starts_with("TesseloWallpaper-"));
    EXPECT_EQ(first[0].extension(), ".bmp");
    EXPECT_EQ(window.statusTexts, (std::vector<std::string>{"Updating your wallpaper\u2026", ""}));

    named<QPushButton>(*form, "cmdWallpaper")->click();
    const std::vector<fs::path> second = bitmapsInDataFolder();
    ASSERT_EQ(second.size(), 1u);
    EXPECT_NE(second[0], first[0]);
    EXPECT_EQ(stubs.runs(), (std::vector<StubPrograms::Run>{{"plasma-apply-wallpaperimage", {first[0].string()}},
                                                            {"plasma-apply-wallpaperimage", {second[0].string()}}}));
}

TEST_F(DesktopWallpaperTest, AnUnknownDesktopStartsNothingAndSaysWhereThePictureWasSaved) {
    ModalDialogDriver driver(ModalDialogDriver::pressOK);
    auto form = onDesktop("X-Cinnamon");
    named<QPushButton>(*form, "cmdWallpaper")->click();
    EXPECT_TRUE(stubs.runs().empty());
    // The bitmap must stay, since the message sends the user to it.
    const std::vector<fs::path> kept = bitmapsInDataFolder();
    ASSERT_EQ(kept.size(), 1u);
    ASSERT_EQ(driver.seen.size(), 1u);
    const std::string& message = driver.seen[0].message;
    EXPECT_NE(message.find("X-Cinnamon"), std::string::npos) << message;
    EXPECT_NE(message.find(kept[0].string()), std::string::npos) << message;
}

TEST_F(DesktopWallpaperTest, ASetterThatFailsIsNamedWithItsExitCodeAndTheWallpaperShownStays) {
    ModalDialogDriver driver(ModalDialogDriver::pressOK);
    auto form = onDesktop("GNOME");
    named<QPushButton>(*form, "cmdWallpaper")->click();
    // This first set succeeds, which leaves a bitmap that the failing one must not touch.
    const std::vector<fs::path> shown = bitmapsInDataFolder();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(driver.seen.empty());

    testsupport::ScopedEnvironmentVariable failing("TESSELO_STUB_EXIT", "1");
    named<QPushButton>(*form, "cmdWallpaper")->click();
    ASSERT_EQ(driver.seen.size(), 1u);
    EXPECT_EQ(driver.seen[0].message, "Unable to set the wallpaper: gsettings ended with exit code 1.");
    // The failed set's bitmap is gone and the earlier one, still the wallpaper shown, is kept.
    EXPECT_EQ(bitmapsInDataFolder(), shown);
    EXPECT_EQ(window.statusText, "");
}

// The Tools menu's two dialogs fit the page's picture to their previews as
// they open, as jobs of their own: on the main window with the program's
// pages, the window turns while the server fits, and Escape stops the
// fitting, with no dialog and the window as it was.
TEST_F(WondraTest, OpeningEitherToolsDialogFitsItsPreviewAsAJobThatEscapeStopsWithNoDialog) {
    StubPrograms stubs;
    stubs.add("xdg-email");
    auto stops = std::make_shared<testsupport::StoppableImageServer>(std::make_shared<core::LumexaConnection>());
    frmWondra::Environment program = environment();
    program.pages = ProgramPages();
    // Both ways to a server lead to stops, so the resizing is caught whichever one a dialog uses.
    program.imageServers = {.perCall = core::ImageServer(stops), .kept = [stops](const std::atomic<bool>& stop) {
                                return core::ImageServer(stops->watching(stop));
                            }};
    frmWondra window(std::move(program));
    ASSERT_TRUE(window.Show());
    ModalDialogDriver driver(ModalDialogDriver::pressOK);
    // Closes a dialog that opens all the same, so that a failing row ends.
    ModalAnswer<frmEmail> email([](frmEmail& dialog) { dialog.reject(); });
    ModalAnswer<frmWallpaper> wallpaper([](frmWallpaper& dialog) { dialog.reject(); });
    for (const char* command : {"mnuToolsEmail", "mnuToolsWallpaper"}) {
        SCOPED_TRACE(command);
        // A text set beforehand, so that a stopped job which cleared or changed the status would
        // show.
        window.SetStatusText("kept");
        stops->stopIn("imh08");
        {
            testsupport::EscapeWhenWaiting escape(*stops, &window);
            namedAction(window, command)->trigger();
            EXPECT_TRUE(escape.pressed());
        }
        stops->stopIn("");
        EXPECT_EQ(window.StatusText(), "kept");
        EXPECT_TRUE(window.Enabled());
    }
    EXPECT_EQ(stops->stopped(), 2);
    EXPECT_EQ(email.answered + wallpaper.answered, 0) << "no dialog opened";
    EXPECT_TRUE(stubs.runs().empty());
    EXPECT_TRUE(driver.seen.empty());
}

TEST_F(WondraTest, TheMainWindowsWallpaperDialogShowsThePicture) {
    auto window = started();
    int shown = 0;
    // In place before the call below, which returns only when the dialog is closed. The width is
    // read before the click, while the dialog is still open.
    ModalAnswer<frmWallpaper> close([&](frmWallpaper& dialog) {
        shown = named<QLabel>(dialog, "picPreview")->pixmap().width();
        named<QPushButton>(dialog, "cmdClose")->click();
    });
    const platform::gui::Picture picture = checkerDesign();
    modMain::SetWallpaper(*window, &picture, false);
    EXPECT_EQ(close.answered, 1);
    EXPECT_EQ(shown, 400);
}

} // namespace
