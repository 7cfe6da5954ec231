#include "FileCommandFakes.h"
#include "ModalAnswer.h"
#include "WondraFixture.h"
#include "app/frmWallpaper.h"
#include "core/ui/WindowServices.h"
#include "platform/gui/Screen.h"
#include "platform/gui/tests/StubPrograms.h"
#include "platform/widgets/TwipsGeometry.h"
#include "testsupport/BuiltImageServer.h"
#include "testsupport/TempDir.h"
#include "widgets/ShapeControl.h"
#include "widgets/Zbslider.h"
#include "testsupport/NamedControl.h"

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

    WallpaperResult SetWallpaper(const std::string& path, WallpaperPlacement placement) override {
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
    static void SetUpTestSuite() { testsupport::registerBuiltImageServer(); }

    void SetUp() override {
        platform::gui::setTwipsPerPixel(15);
        platform::gui::setScreenMetrics(platform::gui::ScreenMetrics{1024, 768, 32});
    }
    void TearDown() override {
        platform::gui::setScreenMetrics(std::nullopt);
        platform::gui::setTwipsPerPixel(0);
    }

protected:
    std::unique_ptr<frmWallpaper> loaded(const platform::gui::Picture& picture, bool smooth,
                                         std::shared_ptr<platform::gui::WallpaperSetter> desktop = nullptr,
                                         fs::path folder = {}) {
        auto form = std::make_unique<frmWallpaper>(
            frmWallpaper::Services{window, jobs, dialogs, desktop ? desktop : setter, core::ImageServer(server),
                                   [this] { return now; }, folder.empty() && !desktop ? bitmaps.path() : folder});
        form->Workpicture = picture;
        form->Smooth = smooth;
        form->Load();
        return form;
    }
    void advance(int milliseconds) { now.tenThousandths += int64_t(milliseconds) * 10000; }
    static void tick(frmWallpaper& form) { QMetaObject::invokeMethod(named<QTimer>(form, "Timer1"), "timeout"); }
    // Lets the sliders rest and the timer draw.
    void settle(frmWallpaper& form) {
        advance(250);
        tick(form);
    }
    static QImage previewOf(const frmWallpaper& form) { return named<QLabel>(form, "picPreview")->pixmap().toImage(); }

    TabbedWindow window;
    // In place: these tests look at what is made, not at the job.
    modMain::InlineJobs jobs;
    ScriptedFileDialog fileDialog;
    DocumentDialogs dialogs{fileDialog};
    std::shared_ptr<ForwardingServer> server =
        std::make_shared<ForwardingServer>(std::make_shared<core::LumexaConnection>());
    std::shared_ptr<RecordingSetter> setter = std::make_shared<RecordingSetter>();
    core::Currency now{};
    testsupport::TempDir bitmaps;
    testsupport::TempDir files;
};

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
    EXPECT_EQ(server->takeResizes(), std::vector<std::string>{"400x298 mode 0"});
    // Loading moved the sliders: one more drawing once they rest.
    EXPECT_TRUE(named<QTimer>(*form, "Timer1")->isActive());
    settle(*form);
    EXPECT_EQ(server->takeResizes(), std::vector<std::string>{"400x298 mode 0"});
    EXPECT_FALSE(named<QTimer>(*form, "Timer1")->isActive());
}

TEST_F(WallpaperTest, CenteredAndTiledStartFromASquareATenthOfTheScreenWide) {
    auto form = loaded(checkerDesign(), true);
    settle(*form);
    server->takeResizes();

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
    for (const QPoint at : {QPoint(0, 0), QPoint(45, 7), QPoint(399, 297), QPoint(363, 281)})
        EXPECT_EQ(tiled.pixel(at), tile.pixel(at.x() % 40, at.y() % 40)) << at.x() << "," << at.y();

    namedArray<QRadioButton>(*form, "optSize")[0]->click();
    EXPECT_FALSE(named<QGroupBox>(*form, "frTile")->isEnabled());
    EXPECT_EQ(named<Zbslider>(*form, "sldWidth")->Value(), 1024);
    EXPECT_EQ(named<Zbslider>(*form, "sldHeight")->Value(), 768);
    EXPECT_EQ(named<QLabel>(*form, "picPreview")->geometry(), QRect(29, 38, 400, 298));
}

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
    EXPECT_EQ(server->takeResizes(), std::vector<std::string>{"100x40 mode 0"});
    EXPECT_FALSE(named<QTimer>(*form, "Timer1")->isActive());
    EXPECT_EQ(named<QTimer>(*form, "Timer1")->interval(), 25);
}

TEST_F(WallpaperTest, FullScreenAlwaysUsesTheScreensSizeAndTheOthersTheSliders) {
    auto form = loaded(checkerDesign(), false);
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
        EXPECT_EQ(server->takeResizes().front(), std::string("1024x768 mode ") + (smooth ? "1" : "0"));
        const QImage bitmap = setter->calls.back().bitmap;
        ASSERT_EQ(bitmap.size(), QSize(1024, 768));
        if (smooth) {
            EXPECT_GT(colourCount(bitmap), 2u);
        } else {
            EXPECT_EQ(colourCount(bitmap), 2u);
            EXPECT_EQ(bitmap.pixelColor(127, 0), DesignBlue); // the first cell ends on its edge
            EXPECT_EQ(bitmap.pixelColor(128, 0), DesignRed);
        }
    }
}

TEST_F(WallpaperTest, ACancelledSaveDoesNothingAndAFailedSaveIsMessage40) {
    ModalDialogDriver driver(ModalDialogDriver::pressOK);
    auto form = loaded(checkerDesign(), false);
    named<QPushButton>(*form, "cmdSave")->click();
    EXPECT_TRUE(driver.seen.empty());
    EXPECT_TRUE(fs::is_empty(files.path()));

    fileDialog.answers = {files.file("no/such/folder/tile.png")};
    named<QPushButton>(*form, "cmdSave")->click();
    EXPECT_EQ(messageCodes(driver), std::vector<int>{40});
}

TEST_F(WallpaperTest, ABitmapThatCannotBeWrittenIsMessage40AndReachesNoDesktop) {
    ModalDialogDriver driver(ModalDialogDriver::pressOK);
    const std::string notAFolder = files.file("file");
    testsupport::writeFile(notAFolder, "");
    auto form = loaded(checkerDesign(), false, setter, notAFolder);
    named<QPushButton>(*form, "cmdWallpaper")->click();
    EXPECT_EQ(messageCodes(driver), std::vector<int>{40});
    EXPECT_TRUE(setter->calls.empty());
    EXPECT_EQ(window.statusText, "");
}

// The desktop's own setters, stubbed, writing into a data folder of the
// test's own.
class DesktopWallpaperTest : public WallpaperTest {
protected:
    void SetUp() override {
        WallpaperTest::SetUp();
        for (const char* name : {"gsettings", "plasma-apply-wallpaperimage"})
            stubs.add(name);
    }

    std::unique_ptr<frmWallpaper> onDesktop(const std::string& desktop) {
        current = std::make_unique<testsupport::ScopedEnvironmentVariable>("XDG_CURRENT_DESKTOP", desktop);
        return loaded(checkerDesign(), false, std::make_shared<platform::gui::DesktopWallpaperSetter>());
    }
    // The wallpaper bitmaps in the user's data folder.
    std::vector<fs::path> bitmapsInDataFolder() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dataFolder()))
            found.push_back(entry.path());
        return found;
    }
    static fs::path dataFolder() {
        return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdString();
    }

    testsupport::TempDir dataHome;
    testsupport::ScopedEnvironmentVariable dataHomeVariable{"XDG_DATA_HOME", dataHome.path().string()};
    std::unique_ptr<testsupport::ScopedEnvironmentVariable> current;
    StubPrograms stubs;
};

TEST_F(DesktopWallpaperTest, EachSetWritesABitmapOfANewNameInTheDataFolderAndRemovesTheOlder) {
    auto form = onDesktop("KDE");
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
    const std::vector<fs::path> shown = bitmapsInDataFolder();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(driver.seen.empty());

    testsupport::ScopedEnvironmentVariable failing("TESSELO_STUB_EXIT", "1");
    named<QPushButton>(*form, "cmdWallpaper")->click();
    ASSERT_EQ(driver.seen.size(), 1u);
    EXPECT_EQ(driver.seen[0].message, "Unable to set the wallpaper: gsettings ended with exit code 1.");
    EXPECT_EQ(bitmapsInDataFolder(), shown);
    EXPECT_EQ(window.statusText, "");
}

TEST_F(WondraTest, TheMainWindowsWallpaperDialogShowsThePicture) {
    auto window = started();
    int shown = 0;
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
