// The picture import dialog on the image server as built: the placement
// grid, placing, dragging and the arrow keys, crops, turns, resizing, a new
// grid, OK and Cancel, and the failures that leave it usable.
#include "artwork/ImportPictureBox.h"

#include "artwork/frmImportPicture.h"
#include "core/ui/tests/FakeMainWindow.h"
#include "imaging/picturebox/ZbpictureBoxParts.h"
#include "platform/gui/ColorValue.h"
#include "platform/gui/Screen.h"
#include "testsupport/BuiltImageServer.h"
#include "testsupport/EscapeWhenWaiting.h"
#include "testsupport/ImageBytes.h"
#include "testsupport/NamedControl.h"
#include "widgets/Zbslider.h"

#include <QApplication>
#include <QGroupBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <array>
#include <gtest/gtest.h>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

using platform::gui::Picture;

namespace {

const QColor Red(255, 0, 0);
const QColor Blue(0, 0, 255);
const QColor Green(0, 160, 0);

// The server as built, refusing the methods named in `refused` with an
// ErrorResult; it keeps the length of each picture it was asked to describe.
class RefusingServer : public core::ImageServerConnection {
public:
    std::string call(std::string_view method, std::span<const platform::AutomationValue> arguments) override {
        if (method == "imh10")
            described.push_back(std::get<int32_t>(arguments[0]));
        if (refused.count(std::string(method)))
            return core::errorResult("refused");
        return built_.call(method, arguments);
    }

    std::set<std::string> refused;
    std::vector<int32_t> described;

private:
    core::LumexaConnection built_;
};

// A picture whose top `redRows` rows are red and the rest blue.
Picture banded(int width, int height, int redRows) {
    QImage image = testsupport::solidImage(width, height, Blue);
    for (int y = 0; y < redRows && y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelColor(x, y, Red);
    return Picture(image);
}

class ImportPictureTest : public testing::Test {
public:
    static void SetUpTestSuite() { testsupport::registerBuiltImageServer(); }

protected:
    ImportPictureTest() { platform::gui::setTwipsPerPixel(15); }
    ~ImportPictureTest() override {
        dialog.reset();
        platform::gui::setTwipsPerPixel(0);
    }

    // The dialog for a grid of the size given, over the design given,
    // loaded with the picture and shown (not modally).
    void open(int16_t gridWidth, int16_t gridHeight, const Picture& picture,
              int32_t background = platform::gui::colorValue(0, 0, 255), const Picture& design = {}) {
        dialog = std::make_unique<frmImportPicture>(
            window, window, window,
            ImportPictureServices{core::ImageServer(stops), [this](int16_t code) { reported.push_back(code); }, jobs},
            ImportRequest{.ImportPicture = picture,
                          .ImportPictureName = "Import from clipboard...",
                          .DesignPicture = design,
                          .Grid = {gridWidth, gridHeight, background},
                          .ShowTransparency = true});
        loaded = dialog->Load();
        dialog->show();
    }

    // The dialog's controls, by their names.
    QPushButton* button(const char* name) { return testsupport::named<QPushButton>(*dialog, name); }
    Zbslider* slider(const char* name) { return testsupport::named<Zbslider>(*dialog, name); }
    imaging::PictureArea* grid() { return testsupport::named<imaging::PictureArea>(*dialog, "PicGrid"); }
    QGroupBox* gridFrame() { return testsupport::named<QGroupBox>(*dialog, "frGrid"); }
    // The crop buttons of sides 0 top, 1 right, 2 bottom, 3 left, and the
    // turn buttons 0 clockwise, 1 back, told apart by their tags.
    QPushButton* crop(int side) { return tagged("cmdCrop", std::array{"Top", "Right", "Bottom", "Left"}.at(side)); }
    QPushButton* turn(int index) { return tagged("cmdRotate", std::array{"Bottom", "Top"}.at(index)); }
    QPushButton* tagged(const char* name, const char* tag) {
        for (QPushButton* member : testsupport::namedArray<QPushButton>(*dialog, name))
            if (member->property("Tag").toString() == QLatin1String(tag))
                return member;
        ADD_FAILURE() << "no " << name << " tagged " << tag;
        throw std::logic_error(tag);
    }
    ImportPictureBox& box() { return testsupport::control<ImportPictureBox>(*dialog, "picPicture"); }
    QRect placed() { return box().geometry(); }
    QSize working() { return {dialog->WorkingPicture().widthPixels(), dialog->WorkingPicture().heightPixels()}; }
    void press(Qt::Key key, int times = 1) {
        for (int i = 0; i < times; ++i)
            QTest::keyClick(&box(), key);
    }
    std::vector<bool> cropButtons() {
        std::vector<bool> states;
        for (int side = 0; side < 4; ++side)
            states.push_back(crop(side)->isEnabled());
        return states;
    }
    void drag(QPoint from, QPoint to, Qt::KeyboardModifiers held = Qt::NoModifier) {
        QWidget* target = &box();
        QMouseEvent down(QEvent::MouseButtonPress, from, target->mapToGlobal(from), Qt::LeftButton, Qt::LeftButton,
                         held);
        QApplication::sendEvent(target, &down);
        QMouseEvent move(QEvent::MouseMove, to, target->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, held);
        QApplication::sendEvent(target, &move);
        // The pointer stays where it was released, now in the moved box.
        const QPoint released = to - (target->pos() - placedBeforeDrag_);
        QMouseEvent up(QEvent::MouseButtonRelease, released, target->mapToGlobal(released), Qt::LeftButton,
                       Qt::NoButton, held);
        QApplication::sendEvent(target, &up);
    }
    void startDrag() { placedBeforeDrag_ = box().pos(); }

    FakeMainWindow window;
    modMain::WindowJobs jobs{&window, &window};
    std::shared_ptr<RefusingServer> server = std::make_shared<RefusingServer>();
    // Its calls can be made to wait until their job is cancelled.
    std::shared_ptr<testsupport::StoppableImageServer> stops =
        std::make_shared<testsupport::StoppableImageServer>(server);
    std::vector<int16_t> reported;
    std::unique_ptr<frmImportPicture> dialog;
    bool loaded = false;

private:
    QPoint placedBeforeDrag_;
};

} // namespace

TEST_F(ImportPictureTest, PlacementGridTakesTheCellSizeAndCaption) {
    struct Case {
        int16_t width, height;
        int cell;
        QSize grid;
    };
    const Case cases[] = {{150, 150, 2, {301, 301}}, {8, 8, 50, {401, 401}}, {20, 10, 20, {401, 201}}};
    for (const Case& c : cases) {
        open(c.width, c.height, Picture(testsupport::solidImage(2, 2, Red)));
        EXPECT_EQ(dialog->CellSize(), c.cell) << c.width;
        EXPECT_EQ(grid()->size(), c.grid) << c.width;
        EXPECT_EQ(grid()->surface().widthPixels(), c.grid.width());
    }
    EXPECT_EQ(gridFrame()->title().toStdString(), "Import from clipboard... (20x10)");
    EXPECT_EQ(dialog->windowTitle().toStdString(), "Import picture");
    EXPECT_TRUE(slider("sldTransparency")->isVisible());
    EXPECT_EQ(crop(0)->text().toStdString(), "↑");
    EXPECT_EQ(crop(3)->text().toStdString(), "←");
}

TEST_F(ImportPictureTest, SmallPicturesArePlacedAsTheyAreAndLargeOnesFitted) {
    open(150, 150, Picture(testsupport::solidImage(40, 30, Red)));
    EXPECT_EQ(working(), QSize(40, 30));
    EXPECT_EQ(placed(), QRect(0, 0, 80, 60));
    EXPECT_TRUE(box().isVisible());
    // The dialog opens with every crop button enabled.
    EXPECT_EQ(cropButtons(), (std::vector<bool>{true, true, true, true}));

    open(150, 150, Picture(testsupport::solidImage(600, 300, Red)));
    EXPECT_EQ(working(), QSize(150, 75));
    EXPECT_EQ(placed(), QRect(0, 0, 300, 150));

    // Never below a 10 x 10 box: on an 8 x 8 grid it hangs over.
    open(8, 8, Picture(testsupport::solidImage(40, 20, Red)));
    EXPECT_EQ(working(), QSize(10, 5));
    EXPECT_EQ(placed(), QRect(0, 0, 500, 250));
    EXPECT_TRUE(reported.empty());
}

// The line says what the loading does while it runs, then shows again what
// the command that opened the dialog had shown, while the dialog is up and
// after it.
TEST_F(ImportPictureTest, TheStatusLineShowsAgainWhatItShowedOnceThePictureIsLoaded) {
    window.SetStatusText("Importing picture..");
    window.statusTexts.clear();
    open(150, 150, Picture(testsupport::solidImage(40, 30, Red)));
    button("cmdReset")->click();
    EXPECT_EQ(window.statusTexts, (std::vector<std::string>{"Importing picture...", "Importing picture..",
                                                            "Importing picture...", "Importing picture.."}));
}

// The server's description of a picture measures every pixel, partly with
// no stop: seconds for a pasted camera's photo or a large mosaic of few
// colours, while Escape waits. The dialog knows the picture's size and has
// the server describe only the fitted picture, of at most the grid's size.
TEST_F(ImportPictureTest, LoadingNeverHasTheServerDescribeThePicture) {
    open(150, 150, Picture(testsupport::solidImage(40, 30, Red)));
    EXPECT_EQ(std::exchange(server->described, {}), std::vector<int32_t>{});
    open(20, 20, Picture(testsupport::solidImage(600, 300, Red)));
    for (const int32_t length : server->described)
        EXPECT_LT(length, 20 * 20 * 4 + 1024) << "a picture of more than the grid's cells described";
    EXPECT_EQ(working(), QSize(20, 10));
    EXPECT_TRUE(reported.empty());
}

TEST_F(ImportPictureTest, TheDesignShowsUnderThePictureCellByCell) {
    QImage design = testsupport::solidImage(8, 8, Green);
    design.setPixelColor(7, 7, Red);
    open(8, 8, Picture(testsupport::solidImage(1, 1, Blue)), platform::gui::colorValue(0, 0, 255), Picture(design));
    const platform::gui::DrawSurface& cells = grid()->surface();
    EXPECT_EQ(cells.point(349, 349), platform::gui::colorValue(0, 160, 0));
    EXPECT_EQ(cells.point(350, 350), platform::gui::colorValue(255, 0, 0));
    EXPECT_EQ(cells.point(399, 399), platform::gui::colorValue(255, 0, 0));
}

TEST_F(ImportPictureTest, DragSnapsToCellsAndKeysMoveACell) {
    // An 80 x 80 grid has 5-pixel cells.
    open(80, 80, Picture(testsupport::solidImage(20, 20, Red)));
    ASSERT_EQ(dialog->CellSize(), 5);
    startDrag();
    drag({10, 10}, {3, 12});
    // 7 pixels left of the grid snaps toward it; 2 down snaps back to 0.
    EXPECT_EQ(placed().topLeft(), QPoint(-5, 0));
    EXPECT_EQ(cropButtons(), (std::vector<bool>{false, false, false, true}));

    // With Shift held the picture stays.
    startDrag();
    drag({10, 10}, {40, 40}, Qt::ShiftModifier);
    EXPECT_EQ(placed().topLeft(), QPoint(-5, 0));

    press(Qt::Key_Right, 3);
    EXPECT_EQ(placed().topLeft(), QPoint(10, 0));
    press(Qt::Key_Down);
    EXPECT_EQ(placed().topLeft(), QPoint(10, 5));
    press(Qt::Key_Up, 2);
    press(Qt::Key_Left);
    EXPECT_EQ(placed().topLeft(), QPoint(5, -5));
    // Keys leave the crop buttons as the last drag set them.
    EXPECT_EQ(cropButtons(), (std::vector<bool>{false, false, false, true}));
}

TEST_F(ImportPictureTest, CropOfTheTopDropsTheRowsAboveTheGrid) {
    // A 20 x 20 grid of 20-pixel cells; 3 rows of the picture above it.
    open(20, 20, banded(12, 16, 3));
    press(Qt::Key_Up, 3);
    ASSERT_EQ(placed(), QRect(0, -60, 240, 320));
    dialog->Crop(0);
    EXPECT_EQ(placed(), QRect(0, 0, 240, 260));
    EXPECT_EQ(working(), QSize(12, 13));
    EXPECT_TRUE(testsupport::nearColour(dialog->WorkingPicture().image().pixelColor(5, 0), Blue, 40));
    EXPECT_EQ(cropButtons(), (std::vector<bool>{false, false, false, false}));
    // The busy state was held and ended; the picture has the focus.
    EXPECT_TRUE(window.enabled);
    EXPECT_EQ(dialog->focusWidget(), &box());
    EXPECT_TRUE(button("cmdOK")->isEnabled());
    EXPECT_TRUE(reported.empty());
}

TEST_F(ImportPictureTest, ASmallRemainderIsEnlargedToTenByTen) {
    open(20, 20, Picture(testsupport::solidImage(10, 10, Red)));
    press(Qt::Key_Left, 5);
    press(Qt::Key_Up, 5);
    dialog->Crop(3);
    EXPECT_EQ(working(), QSize(5, 10));
    EXPECT_EQ(placed(), QRect(0, -100, 100, 200));
    dialog->Crop(0);
    EXPECT_EQ(working(), QSize(10, 10));
    EXPECT_EQ(placed(), QRect(0, 0, 200, 200));
}

TEST_F(ImportPictureTest, CropOfASideThatDoesNotHangOverChangesNothing) {
    open(20, 20, banded(10, 10, 2));
    press(Qt::Key_Right);
    press(Qt::Key_Down);
    const QRect before = placed();
    const QImage picture = dialog->WorkingPicture().image();
    // The buttons still show the state the dialog opened with.
    for (int side = 0; side < 4; ++side)
        dialog->Crop(side);
    EXPECT_EQ(placed(), before);
    EXPECT_EQ(dialog->WorkingPicture().image(), picture);
    EXPECT_EQ(cropButtons(), (std::vector<bool>{false, false, false, false}));
    EXPECT_TRUE(reported.empty());
}

TEST_F(ImportPictureTest, RotateSwapsTheBoxAndKeepsItsCorner) {
    open(20, 20, banded(12, 6, 1));
    press(Qt::Key_Right);
    press(Qt::Key_Down, 2);
    ASSERT_EQ(placed(), QRect(20, 40, 240, 120));
    dialog->Rotate(0);
    EXPECT_EQ(placed(), QRect(20, 40, 120, 240));
    EXPECT_EQ(working(), QSize(6, 12));
    // A quarter turn clockwise puts the red top row on the right.
    EXPECT_EQ(dialog->WorkingPicture().image().pixelColor(5, 3), Red);
    dialog->Rotate(1);
    EXPECT_EQ(placed(), QRect(20, 40, 240, 120));
    EXPECT_EQ(dialog->WorkingPicture().image().pixelColor(3, 0), Red);
    EXPECT_TRUE(reported.empty());
}

TEST_F(ImportPictureTest, ARefusedTurnKeepsThePictureAndSaysSoOnce) {
    open(20, 20, banded(12, 6, 1));
    const QImage before = dialog->WorkingPicture().image();
    server->refused = {"imh15"};
    dialog->Rotate(0);
    EXPECT_EQ(reported, (std::vector<int16_t>{10}));
    EXPECT_EQ(placed(), QRect(0, 0, 240, 120));
    EXPECT_EQ(dialog->WorkingPicture().image(), before);

    // Still usable.
    server->refused.clear();
    dialog->Rotate(0);
    EXPECT_EQ(placed(), QRect(0, 0, 120, 240));
}

TEST_F(ImportPictureTest, ResizeStartsFromTheLoadedPictureAndLimitsTheSlider) {
    open(150, 150, Picture(testsupport::solidImage(400, 100, Red)));
    EXPECT_EQ(working(), QSize(150, 38));
    const auto resizeTwice = [this] {
        slider("sldSize")->setValue(200);
        dialog->ResizePicture();
    };
    resizeTwice();
    EXPECT_EQ(working(), QSize(300, 75));
    EXPECT_EQ(slider("sldSize")->Value(), 100);
    resizeTwice();
    EXPECT_EQ(working(), QSize(600, 150));
    EXPECT_EQ(slider("sldSize")->Max(), 200);
    press(Qt::Key_Right);
    resizeTwice();
    // 1200 pixels asked for: the picture reaches 800 and may not grow more.
    EXPECT_EQ(working(), QSize(800, 200));
    EXPECT_EQ(placed(), QRect(0, 0, 1600, 400));
    EXPECT_EQ(slider("sldSize")->Max(), 100);
    EXPECT_EQ(slider("sldSize")->Value(), 100);

    slider("sldSize")->setValue(50);
    dialog->ResizePicture();
    EXPECT_EQ(working(), QSize(400, 100));
    EXPECT_EQ(slider("sldSize")->Max(), 200);
    EXPECT_TRUE(window.enabled);
}

TEST_F(ImportPictureTest, OkKeepsThePartOverTheGridAtOnePixelACell) {
    QImage design = testsupport::solidImage(8, 8, Green);
    open(8, 8, Picture(testsupport::solidImage(4, 4, Red)), platform::gui::colorValue(0, 0, 255), Picture(design));
    press(Qt::Key_Left, 2);
    press(Qt::Key_Down);
    slider("sldTransparency")->setValue(30);
    QTest::mouseClick(button("cmdOK"), Qt::LeftButton);

    ASSERT_TRUE(dialog->Result());
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->Result()->Transparency, 30);
    const QImage result = dialog->Result()->ImportPicture.image();
    ASSERT_EQ(result.size(), QSize(8, 8));
    // The picture covers cells -2 to 1 across and 1 to 4 down.
    EXPECT_TRUE(testsupport::nearColour(result.pixelColor(0, 1), Red, 40));
    EXPECT_TRUE(testsupport::nearColour(result.pixelColor(1, 4), Red, 40));
    EXPECT_TRUE(testsupport::nearColour(result.pixelColor(2, 1), Green, 40));
    EXPECT_TRUE(testsupport::nearColour(result.pixelColor(0, 0), Green, 40));
    EXPECT_TRUE(testsupport::nearColour(result.pixelColor(0, 5), Green, 40));
    EXPECT_TRUE(testsupport::nearColour(result.pixelColor(7, 7), Green, 40));
    EXPECT_FALSE(dialog->Result()->NewGrid);
    EXPECT_TRUE(window.enabled);
}

TEST_F(ImportPictureTest, NewGridConfirmedTakesItsSizeAndColourAndDropsTheDesign) {
    const int32_t drawing = platform::gui::colorValue(0, 0, 255);
    open(8, 8, Picture(testsupport::solidImage(4, 4, Red)), drawing, Picture(testsupport::solidImage(8, 8, Green)));

    // Cancelled: nothing changes.
    dialog->ChooseNewGrid();
    EXPECT_FALSE(dialog->ChoseNewGrid());
    EXPECT_EQ(dialog->Grid().GridWidth, 8);
    EXPECT_EQ(grid()->surface().point(100, 100), platform::gui::colorValue(0, 160, 0));

    const int32_t yellow = platform::gui::colorValue(255, 255, 0);
    window.newGridChoice = FakeMainWindow::NewGridChoice{20, 10, yellow};
    QTest::mouseClick(button("cmdNew"), Qt::LeftButton);
    EXPECT_EQ(window.calls, (std::vector<std::string>{"AskNewGrid 8 8 " + std::to_string(drawing),
                                                      "AskNewGrid 8 8 " + std::to_string(drawing)}));
    EXPECT_TRUE(dialog->ChoseNewGrid());
    EXPECT_EQ(dialog->Grid().GridWidth, 20);
    EXPECT_EQ(dialog->Grid().GridHeight, 10);
    EXPECT_EQ(dialog->Grid().GridBackground, yellow);
    EXPECT_EQ(dialog->CellSize(), 20);
    EXPECT_EQ(gridFrame()->title().toStdString(), "Import from clipboard... (20x10)");
    EXPECT_EQ(grid()->surface().point(300, 150), yellow);
    EXPECT_EQ(placed(), QRect(0, 0, 80, 80));

    dialog->Accept();
    ASSERT_TRUE(dialog->Result());
    EXPECT_EQ(dialog->Result()->ImportPicture.image().size(), QSize(20, 10));
}

TEST_F(ImportPictureTest, CancelEscapeAndNoPictureLeaveItUnconfirmed) {
    open(8, 8, Picture());
    EXPECT_FALSE(loaded);

    open(8, 8, Picture(testsupport::solidImage(4, 4, Red)));
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(dialog->Result());

    open(8, 8, Picture(testsupport::solidImage(4, 4, Red)));
    QTest::mouseClick(button("cmdCancel"), Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(dialog->Result());
}

TEST_F(ImportPictureTest, EscapeStopsAStepsServerCallPartWayAndTheStepChangesNothing) {
    struct Case {
        const char* what;
        const char* method;
        std::function<void()> step;
        // (Reset fits the picture as loaded again, which the server does
        // only for one larger than the grid.)
        Picture picture = banded(6, 4, 2);
    };
    const Case cases[] = {
        {"Rotate", "imh15", [this] { turn(0)->click(); }},
        {"Resize", "imh03", [this] { button("cmdResize")->click(); }},
        {"Crop", "imh03", [this] { crop(1)->click(); }},
        {"Reset", "imh03", [this] { button("cmdReset")->click(); }, banded(12, 8, 3)},
        {"OK", "imh08", [this] { button("cmdOK")->click(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open(8, 8, c.picture);
        press(Qt::Key_Right, 4); // hangs over the right edge, for the crop
        slider("sldSize")->setValue(150);
        const QRect before = placed();
        const QImage picture = dialog->WorkingPicture().image();
        const int stopped = stops->stopped();
        stops->stopIn(c.method);
        {
            testsupport::EscapeWhenWaiting escape(*stops, dialog.get());
            c.step();
            EXPECT_TRUE(escape.pressed());
        }
        stops->stopIn("");
        EXPECT_GT(stops->stopped(), stopped) << "the call watched the job's flag";
        EXPECT_EQ(placed(), before);
        EXPECT_EQ(dialog->WorkingPicture().image(), picture);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_FALSE(dialog->Result());
        EXPECT_TRUE(reported.empty());
        EXPECT_TRUE(button("cmdOK")->isEnabled());
    }
}

TEST_F(ImportPictureTest, EscapeWhileThePictureLoadsEndsTheDialogBeforeItShows) {
    QWidget mainWindow;
    mainWindow.show();
    stops->stopIn("imh10");
    testsupport::EscapeWhenWaiting escape(*stops, &mainWindow);
    open(8, 8, banded(20, 20, 5));
    EXPECT_TRUE(escape.pressed());
    EXPECT_GT(stops->stopped(), 0);
    EXPECT_FALSE(loaded);
    EXPECT_TRUE(reported.empty());
    EXPECT_EQ(window.statusText, "");
}

TEST_F(ImportPictureTest, FailingStepsReportOnceEndTheBusyStateAndKeepTheDialog) {
    // A picture the server cannot fit cannot be placed.
    server->refused = {"imh03"};
    open(20, 20, Picture(testsupport::solidImage(40, 40, Red)));
    EXPECT_TRUE(loaded);
    EXPECT_EQ(reported, (std::vector<int16_t>{10}));
    EXPECT_TRUE(box().isHidden());
    EXPECT_EQ(window.statusText, "");

    // Nor can one over the server's limits (a pasted panorama).
    reported.clear();
    server->refused.clear();
    open(20, 20, Picture(testsupport::solidImage(16001, 2, Red)));
    EXPECT_EQ(reported, (std::vector<int16_t>{10}));
    EXPECT_TRUE(box().isHidden());

    reported.clear();
    open(20, 20, Picture(testsupport::solidImage(12, 12, Red)));
    press(Qt::Key_Up);
    server->refused = {"imh03"};
    dialog->Crop(0);
    dialog->ResizePicture();
    server->refused = {"imh08"};
    dialog->Accept();
    EXPECT_EQ(reported, (std::vector<int16_t>{10, 10, 10}));
    EXPECT_EQ(placed(), QRect(0, -20, 240, 240));
    EXPECT_FALSE(dialog->Result());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(window.enabled);
    EXPECT_TRUE(button("cmdOK")->isEnabled());
    EXPECT_TRUE(button("cmdResize")->isEnabled());
    EXPECT_EQ(cropButtons(), (std::vector<bool>{true, false, false, false}));

    server->refused.clear();
    dialog->Crop(0);
    EXPECT_EQ(placed(), QRect(0, 0, 240, 220));
}
