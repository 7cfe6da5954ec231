// The Mosaic page's side of the page contract: the window's tool bars and
// their clicks, its colour, unsaved changes at exit, the factory.
#include "core/ui/tests/ModalDialogDriver.h"
#include "imaging/picturebox/ZbpictureBox.h"
#include "layout/ZbscrollPanel.h"
#include "mosaic/MosaicCanvas.h"
#include "mosaic/model/tests/MosaicFixture.h"
#include "mosaic/tests/MosaicPageFixture.h"
#include "platform/gui/ColorValue.h"
#include "platform/gui/Screen.h"
#include "testsupport/NamedControl.h"
#include "widgets/ShapeControl.h"
#include "widgets/Zbslider.h"

#include <QDir>
#include <QGroupBox>
#include <gmock/gmock.h>

using modMain::SaveAnswer;
using mosaictest::MosaicPageTest;
using testing::ElementsAre;
using testing::ElementsAreArray;

namespace {

std::vector<std::string> toolTipsOf(const FakeToolBar& bar) {
    std::vector<std::string> tips;
    for (const FakeToolBar::Button& button : bar.buttons)
        tips.push_back(button.separator ? "-" : button.toolTip);
    return tips;
}

QRgb shownColour(QWidget& widget, QPoint at) { return widget.grab().toImage().pixel(at); }

} // namespace

TEST_F(MosaicPageTest, TheFirstShowProgramsTheBarsAndEmptiesThePageWithItsGrid) {
    page->SetShowGrid(true);
    page->SetGridSize(16);
    model().MosaicSize(2400, 2400);
    shown();

    EXPECT_THAT(toolTipsOf(window.toolTop),
                ElementsAre("Open mosaic", "Save mosaic", "Print", "Send to", "-", "Copy", "Paste", "-", "Wondras!"));
    EXPECT_THAT(toolTipsOf(window.toolLeft),
                ElementsAre("-", "Rotate clockwise", "Rotate anti-clockwise", "Flip vertical", "Flip horizontal",
                            "Bring to front", "Send to back", "Clone", "-", "Resize mosaic...", "Fit to children",
                            "Grid settings"));
    EXPECT_EQ(window.toolRight.Buttons(), 0);
    // Every picture is there and each button has its own.
    for (const FakeToolBar* bar : {&window.toolTop, &window.toolLeft}) {
        std::vector<QImage> seen;
        for (const FakeToolBar::Button& button : bar->buttons) {
            if (button.separator)
                continue;
            SCOPED_TRACE(button.toolTip);
            EXPECT_EQ(button.picture.image().size(), QSize(24, 24));
            for (const QImage& other : seen)
                EXPECT_NE(button.picture.image(), other);
            seen.push_back(button.picture.image());
        }
        // Each bar is hidden while it is programmed.
        EXPECT_EQ(bar->calls.front(), "Visible false");
        EXPECT_EQ(bar->calls.back(), "Visible true");
    }

    EXPECT_EQ(window.StatusText(), "Mosaic: Untitled");
    EXPECT_EQ(page->MosaicName(), "Untitled");
    EXPECT_FALSE(page->Dirty());
    EXPECT_EQ(page->Parents(), -1);
    const QImage grid = model().Canvas().image();
    EXPECT_EQ(grid.pixelColor(16, 32), QColor(Qt::black));
    EXPECT_NE(grid.pixelColor(8, 8), QColor(Qt::black));
}

TEST_F(MosaicPageTest, ShowingThePageAgainKeepsItsParentsAndTiles) {
    shown();
    const std::string id = addParent(Qt::red);
    addTile(id);
    addTile(id);
    page->SetMosaicName("/d/wall.vjMos");
    // Another page programs the bars meanwhile.
    window.toolTop.setButtons(3);
    window.toolLeft.setButtons(1);
    window.SetStatusText("");

    page->Initialize();

    EXPECT_EQ(page->Parents(), 0);
    EXPECT_EQ(page->Children(), 2);
    EXPECT_TRUE(page->Dirty());
    EXPECT_EQ(window.StatusText(), "Mosaic: wall.vjMos");
    EXPECT_EQ(window.toolTop.Buttons(), 9);
    EXPECT_EQ(window.toolLeft.Buttons(), 12);
}

TEST_F(MosaicPageTest, TopAndCommandButtonsRaiseTheirEventsAndSeparatorsNothing) {
    shown();
    recordEvents();
    const struct {
        bool top;
        int32_t index;
        const char* event;
    } cases[] = {
        {true, 0, "Open"},    {true, 1, "Save"},          {true, 2, "Print"},       {true, 3, "SendTo"},
        {true, 4, nullptr},   {true, 5, "Copy"},          {true, 6, "Paste"},       {true, 7, nullptr},
        {true, 8, "Wondras"}, {true, 9, nullptr},         {true, -1, nullptr},      {false, 0, nullptr},
        {false, 8, nullptr},  {false, 9, "ResizeMosaic"}, {false, 10, "FitMosaic"}, {false, 11, "GridSize"},
        {false, 12, nullptr}, {false, -1, nullptr},
    };
    for (const auto& c : cases) {
        raised.clear();
        if (c.top)
            page->ToolTopSelect(c.index);
        else
            page->ToolLeftSelect(c.index);
        if (c.event)
            EXPECT_THAT(raised, ElementsAre(c.event)) << (c.top ? "top " : "left ") << c.index;
        else
            EXPECT_TRUE(raised.empty()) << (c.top ? "top " : "left ") << c.index;
    }
}

TEST_F(MosaicPageTest, LeftButtonsTurnMirrorStackAndCloneTheCurrentTileOnly) {
    shown();
    const struct {
        int32_t index;
        std::function<void()> check;
    } cases[] = {
        {1, [this] { EXPECT_EQ(value(0, "Rotate"), "90"); }},
        {2, [this] { EXPECT_EQ(value(0, "Rotate"), "-90"); }},
        {3, [this] { EXPECT_EQ(value(0, "Flip"), "True"); }},
        {4, [this] { EXPECT_EQ(value(0, "Flop"), "True"); }},
        {5,
         [this] {
             EXPECT_EQ(value(0, "Order"), "50000003");
             EXPECT_EQ(model().TileStack().back(), 0);
         }},
        {6,
         [this] {
             EXPECT_EQ(value(0, "Order"), "49999999");
             EXPECT_EQ(model().TileStack().front(), 0);
         }},
        {7, [this] { EXPECT_EQ(page->Children(), 3); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        page->NewMosaic();
        const std::string id = addParent(Qt::red, 64, 32);
        addTile(id);
        addTile(id);
        const std::string before = model().TileSlots()[0].values().AllValues();
        const std::vector<int16_t> stacking = model().TileStack();

        // Without a current tile nothing changes.
        page->ToolLeftSelect(c.index);
        EXPECT_EQ(model().TileSlots()[0].values().AllValues(), before);
        EXPECT_EQ(model().TileStack(), stacking);
        EXPECT_EQ(page->Children(), 2);

        model().setTileSelected(0, true);
        page->ToolLeftSelect(c.index);
        c.check();
    }
}

TEST_F(MosaicPageTest, BackColourReachesThePanelsFrameSliderAndParentsButNotTheCanvas) {
    shown();
    const std::string id = addParent(Qt::red);
    addParent(Qt::blue);
    addTile(id);
    const int32_t canvasFill = control<ShapeControl>("shpBack")->FillColor();
    const QRgb canvasShown = shownColour(*control<MosaicCanvas>("picMain"), {2, 2});
    const int32_t rosy = 0xE0E0FF;

    page->SetBackColor(rosy);

    const QRgb rosyRgb = platform::gui::toQColor(rosy).rgb();
    EXPECT_EQ(page->BackColor(), rosy);
    EXPECT_EQ(page->palette().color(QPalette::Window).rgb(), rosyRgb);
    EXPECT_EQ(control<QGroupBox>("frTiles")->palette().color(QPalette::Window).rgb(), rosyRgb);
    EXPECT_EQ(control<ZbscrollPanel>("ZbscrollPanel1")->BackColor(), rosy);
    EXPECT_EQ(control<ZbscrollPanel>("ZbscrollPanel2")->BackColor(), rosy);
    EXPECT_EQ(control<Zbslider>("sldSize")->BackColor(), rosy);
    for (const ZbpictureBox* box : testsupport::namedArray<ZbpictureBox>(*page, "picTile"))
        EXPECT_EQ(box->BackColor(), rosy) << *platform::gui::controlArrayIndex(*box);
    // A parent added later takes the colour too.
    addParent(Qt::green);
    EXPECT_EQ(parentBox(2).BackColor(), rosy);

    EXPECT_EQ(control<ShapeControl>("shpBack")->FillColor(), canvasFill);
    EXPECT_EQ(shownColour(*control<MosaicCanvas>("picMain"), {2, 2}), canvasShown);
    EXPECT_EQ(shownColour(tileWidget(0), {2, 2}), QColor(Qt::red).rgb());
}

TEST_F(MosaicPageTest, TheQuestionIsAskedOnlyWhenThereAreUnsavedChanges) {
    shown();
    {
        ModalDialogDriver driver(ModalDialogDriver::pressCancel);
        EXPECT_EQ(page->PromptToSave(), SaveAnswer::DontSave);
        EXPECT_TRUE(page->Terminate());
        EXPECT_TRUE(driver.seen.empty());
    }
    addParent(Qt::red);
    const struct {
        void (*press)(frmDialog&);
        SaveAnswer answer;
    } cases[] = {
        {ModalDialogDriver::pressOK, SaveAnswer::Save},
        {ModalDialogDriver::pressNo, SaveAnswer::DontSave},
        {ModalDialogDriver::pressCancel, SaveAnswer::Cancel},
    };
    for (const auto& c : cases) {
        ModalDialogDriver driver(c.press);
        EXPECT_EQ(page->PromptToSave(), c.answer);
        ASSERT_EQ(driver.seen.size(), 1u);
        EXPECT_EQ(driver.seen[0].title, "Unsaved changes");
        EXPECT_EQ(driver.seen[0].message, "Save the changes to this mosaic?");
        EXPECT_TRUE(driver.seen[0].noVisible);
        EXPECT_TRUE(page->Dirty());
    }
}

TEST_F(MosaicPageTest, ClosingWithUnsavedChangesSavesOrStaysAsTheUserAnswers) {
    shown();
    const std::string file = QDir::tempPath().toStdString() + "/closing.vjMos";
    bool saveSucceeds = true;
    int saves = 0;
    // The window's save command, which runs while the event is raised.
    QObject::connect(page.get(), &Mosaic::Save, [&] {
        ++saves;
        if (saveSucceeds)
            page->SaveMosaic(file);
    });
    const struct {
        void (*press)(frmDialog&);
        bool saveSucceeds;
        bool closes;
        int saves;
    } cases[] = {
        {ModalDialogDriver::pressOK, true, true, 1},      // saved, then closed
        {ModalDialogDriver::pressOK, false, false, 1},    // the save did not happen: stays
        {ModalDialogDriver::pressNo, true, true, 0},      // closed unsaved
        {ModalDialogDriver::pressCancel, true, false, 0}, // stays
    };
    for (const auto& c : cases) {
        page->NewMosaic();
        addParent(Qt::red);
        saves = 0;
        saveSucceeds = c.saveSucceeds;
        ModalDialogDriver driver(c.press);
        EXPECT_EQ(page->Terminate(), c.closes);
        EXPECT_EQ(saves, c.saves);
        EXPECT_EQ(driver.seen.size(), 1u);
        if (c.closes && c.saves > 0) {
            EXPECT_EQ(page->MosaicName(), file);
            EXPECT_FALSE(page->Dirty());
        }
    }
}

TEST(MosaicPageFactory, MakesThePageOnTheWindowsRoles) {
    platform::gui::setTwipsPerPixel(15);
    FakeMainWindow window;
    {
        std::unique_ptr<Mosaic> page = MakeMosaicPage(window, ProgramMosaicServices(window));
        ASSERT_NE(page, nullptr);
        page->SetGridSize(16);
        page->Initialize();
        EXPECT_EQ(window.toolTop.Buttons(), 9);
        EXPECT_EQ(window.StatusText(), "Mosaic: Untitled");
        EXPECT_TRUE(page->WorkpictureIsArtWork());
        EXPECT_TRUE(page->Workpicture().isEmpty());
        EXPECT_TRUE(page->Terminate());
    }
    platform::gui::setTwipsPerPixel(0);
}
