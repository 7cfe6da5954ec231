// The "Mosaic Size" dialog and the window's resize-mosaic command on it.
#include "mosaic/frmMosaicSize.h"
#include "mosaic/tests/MosaicPageFixture.h"
#include "platform/widgets/tests/EscapeCancels.h"
#include "testsupport/GiveUp.h"
#include "widgets/Zbslider.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gmock/gmock.h>

using mosaictest::MosaicPageTest;
using testing::Contains;

namespace {

using Answer = std::function<void(frmMosaicSize&)>;

// The dialog's control of that object name.
template <typename W>
W* named(const frmMosaicSize& dialog, const char* name) {
    // Both the type and the object name must match; otherwise the result is null.
    return dialog.findChild<W*>(QString::fromLatin1(name));
}

// The ways to leave the dialog without confirming, each with a label for failure messages. The
// first entry is also used by its index, as Cancel, in the last test.
const std::pair<const char*, Answer> NotConfirmed[] = {
    {"Cancel", [](frmMosaicSize& dialog) { named<QPushButton>(dialog, "cmdCancel")->click(); }},
    {"Esc where the focus is",
     [](frmMosaicSize& dialog) {
         QWidget* focused = dialog.focusWidget();
         // With no focused control the key goes to the dialog itself.
         QTest::keyClick(focused ? focused : &dialog, Qt::Key_Escape);
         if (dialog.isVisible()) {
             ADD_FAILURE() << "Escape left the dialog open";
             // Closes the dialog after the failure is recorded; otherwise its modal loop would go
             // on and the test would hang.
             dialog.reject();
         }
     }},
    {"close box", [](frmMosaicSize& dialog) { dialog.close(); }},
};

void pressOK(frmMosaicSize& dialog) { named<QPushButton>(dialog, "cmdOK")->click(); }

// The sides the sliders show, and the user moving them.
QSize shownSides(const frmMosaicSize& dialog) {
    return {named<Zbslider>(dialog, "sldWidth")->Value(), named<Zbslider>(dialog, "sldHeight")->Value()};
}
void slideTo(frmMosaicSize& dialog, int16_t width, int16_t height) {
    named<Zbslider>(dialog, "sldWidth")->setValue(width);
    named<Zbslider>(dialog, "sldHeight")->setValue(height);
}

// Runs the action and answers the dialog when it shows; the sides it
// showed when it opened.
QSize withSizeDialog(const Answer& answer, const std::function<void()>& action) {
    QSize shown;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<frmMosaicSize*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        // Stopped before answering, since an answer that processes events could otherwise let the
        // timer answer a second time. The sides are read before the answer can move the sliders.
        poll.stop();
        shown = shownSides(*dialog);
        answer(*dialog);
    });
    poll.start(1);
    action();
    // The timer is stopped only on finding the dialog, so one still running means that the action
    // returned without showing it.
    EXPECT_FALSE(poll.isActive()) << "the size dialog never showed";
    return shown;
}

} // namespace

TEST(MosaicSizeDialog, OffersSidesOf128To16000PixelsAndHoldsValuesToThem) {
    // A default Size opens both sliders at 400, as checked below.
    frmMosaicSize dialog(frmMosaicSize::Size{});
    EXPECT_EQ(dialog.windowTitle(), "Mosaic Size");
    EXPECT_EQ(named<QPushButton>(dialog, "cmdOK")->text(), "&OK");
    EXPECT_EQ(named<QPushButton>(dialog, "cmdCancel")->text(), "&Cancel");
    for (Zbslider* slider : {named<Zbslider>(dialog, "sldWidth"), named<Zbslider>(dialog, "sldHeight")}) {
        EXPECT_EQ(slider->Min(), 128);
        EXPECT_EQ(slider->Max(), 16000); // the largest canvas
        EXPECT_EQ(slider->Value(), 400);
        EXPECT_EQ(slider->LargeChange(), 4);
        EXPECT_EQ(slider->SmallChange(), 1);
    }
    EXPECT_EQ(named<Zbslider>(dialog, "sldWidth")->Caption(), "Width");
    EXPECT_EQ(named<Zbslider>(dialog, "sldHeight")->Caption(), "Height");
    // Sides outside 128 to 16000 are moved to the nearer end: 100 and -5 show as 128, 20000 as
    // 16000. Values inside, the two ends included, stay as given.
    const struct {
        int16_t given;
        int16_t shown;
    } cases[] = {{100, 128}, {128, 128}, {512, 512}, {1500, 1500}, {16000, 16000}, {20000, 16000}, {-5, 128}};
    for (const auto& c : cases)
        EXPECT_EQ(shownSides(frmMosaicSize({c.given, c.given})), QSize(c.shown, c.shown)) << c.given;
}

TEST(MosaicSizeDialog, EscapeCancelsItWhereverTheFocusIs) {
    frmMosaicSize dialog(frmMosaicSize::Size{});
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog, testsupport::GiveUpMs));
    ASSERT_NE(dialog.focusWidget(), nullptr);
    EXPECT_EQ(dialog.focusWidget()->objectName(), "Text1"); // the Width box
    // Compared with an empty list rather than by count, so that a failure prints the controls
    // concerned.
    EXPECT_EQ(ControlsEscapeDoesNotCancel(dialog), std::vector<std::string>{});
}

TEST(MosaicSizeDialog, AskAnswersTheSlidersSizeForOKAndNothingOtherwise) {
    for (const auto& [what, answer] : NotConfirmed) {
        frmMosaicSize dialog({640, 480});
        std::optional<frmMosaicSize::Size> size;
        withSizeDialog(
            [&answer](frmMosaicSize& shown) {
                // Moves the sliders first, so that there is a changed size which the unconfirmed
                // answer must drop.
                slideTo(shown, 512, 256);
                answer(shown);
            },
            [&] { size = dialog.Ask(); });
        EXPECT_FALSE(size) << what;
    }
    frmMosaicSize dialog({640, 480});
    std::optional<frmMosaicSize::Size> size;
    const QSize opened = withSizeDialog(
        [](frmMosaicSize& shown) {
            slideTo(shown, 512, 256);
            pressOK(shown);
        },
        [&] { size = dialog.Ask(); });
    // The opening sides were read before slideTo, so they show the size given to the constructor,
    // while Ask() returns the one slid to.
    EXPECT_EQ(opened, QSize(640, 480));
    ASSERT_TRUE(size);
    EXPECT_EQ(QSize(size->width, size->height), QSize(512, 256));
}

class ResizeMosaicTest : public MosaicPageTest {
protected:
    void SetUp() override {
        shown();
        page->SetShowGrid(true);
        // gridShown() depends on this 16: it looks for a black grid pixel at (16, 16).
        page->SetGridSize(16);
    }
    // Sets the canvas in pixels at 15 twips each, so 400 becomes 6000. The recorded window calls
    // are cleared afterwards, leaving those of the command under test.
    void canvasPixels(int width, int height) {
        page->MosaicSize(static_cast<float>(width * 15), static_cast<float>(height * 15));
        window.calls.clear();
    }
    QSize canvas() { return {model().Canvas().widthPixels(), model().Canvas().heightPixels()}; }
    bool gridShown() { return model().Canvas().image().pixelColor(16, 16) == QColor(Qt::black); }
};

TEST_F(ResizeMosaicTest, CancelEscapeAndTheCloseBoxChangeNothing) {
    canvasPixels(400, 300);
    for (const auto& [what, answer] : NotConfirmed) {
        // Cleared in each round, so that a dirty mark found below comes from that round's dialog.
        model().setDirty(false);
        // Starts as true, so the false expected below must come from AskMosaicSize.
        bool applied = true;
        withSizeDialog(
            [&answer](frmMosaicSize& dialog) {
                named<Zbslider>(dialog, "sldWidth")->setValue(512);
                answer(dialog);
            },
            [&] { applied = AskMosaicSize(window, *page); });
        EXPECT_FALSE(applied) << what;
        EXPECT_EQ(canvas(), QSize(400, 300)) << what;
        EXPECT_TRUE(window.calls.empty()) << what;
        EXPECT_FALSE(page->Dirty()) << what;
    }
}

TEST_F(ResizeMosaicTest, OKSetsTheSizeInTwipsOnTheMosaicPageAndRedrawsTheGrid) {
    canvasPixels(400, 300);
    bool applied = false;
    const QSize opened = withSizeDialog(
        [](frmMosaicSize& dialog) {
            slideTo(dialog, 512, 256);
            pressOK(dialog);
        },
        [&] { applied = AskMosaicSize(window, *page); });
    EXPECT_EQ(opened, QSize(400, 300));
    EXPECT_TRUE(applied);
    // The whole list is compared: selecting the tab is the one window call expected.
    EXPECT_EQ(window.calls, std::vector<std::string>{"SelectTab 2"});
    // 512 x 15 = 7680 twips, and 256 x 15 = 3840 below.
    EXPECT_EQ(page->MosaicWidth(), 7680);
    EXPECT_EQ(page->MosaicHeight(), 3840);
    EXPECT_TRUE(gridShown());
}

TEST_F(ResizeMosaicTest, OKWithTheSizeUnchangedStillSetsItAndRedrawsTheGrid) {
    canvasPixels(400, 300);
    // Wipes the grid, and the ASSERT below makes sure of it, so a grid seen at the end was drawn
    // by the command.
    model().Canvas().cls();
    model().setDirty(false);
    ASSERT_FALSE(gridShown());
    bool applied = false;
    withSizeDialog(pressOK, [&] { applied = AskMosaicSize(window, *page); });
    EXPECT_TRUE(applied);
    EXPECT_EQ(canvas(), QSize(400, 300));
    EXPECT_TRUE(gridShown());
    EXPECT_THAT(window.calls, Contains("SelectTab 2"));
}

TEST_F(ResizeMosaicTest, OKWithoutAChangeLeavesALargeCanvasAndTheMosaicAsTheyWere) {
    // These sides lie within the sliders' range, 16000 being its upper end, so they open unaltered
    // and OK hands back the same size. The page must then stay unmarked as changed.
    for (const QSize size : {QSize(1500, 2000), QSize(16000, 2097)}) {
        canvasPixels(size.width(), size.height());
        model().setDirty(false);
        const QSize opened = withSizeDialog(pressOK, [&] { AskMosaicSize(window, *page); });
        EXPECT_EQ(opened, size);
        EXPECT_EQ(canvas(), size);
        EXPECT_FALSE(page->Dirty()) << size.width();
    }
}

TEST_F(ResizeMosaicTest, ACanvasOutsideTheSlidersRangeOpensAtItsNearerEnd) {
    const struct {
        QSize canvas;
        QSize opened;
    } cases[] = {{{100, 300}, {128, 300}}, {{1500, 2000}, {1500, 2000}}, {{400, 300}, {400, 300}}};
    for (const auto& c : cases) {
        canvasPixels(c.canvas.width(), c.canvas.height());
        // Answers with Cancel, so a side shown as 128 for a canvas of 100 is not applied: the
        // canvas keeps its 100 pixels.
        const QSize opened = withSizeDialog(NotConfirmed[0].second, [&] { AskMosaicSize(window, *page); });
        EXPECT_EQ(opened, c.opened) << c.canvas.width();
        EXPECT_EQ(canvas(), c.canvas);
    }
}
