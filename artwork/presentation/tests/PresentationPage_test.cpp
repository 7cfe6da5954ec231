// The Presentation page: its bars and events, framing the source, the
// display, the font list, the popup and the watermark settings.
#include "artwork/presentation/PresentationColorButton.h"
#include "artwork/presentation/frmWatermark.h"
#include "artwork/presentation/tests/PresentationFixture.h"
#include "artwork/shared/EfxPictureBox.h"
#include "core/services/modMainSettings.h"
#include "layout/ZbscrollPanel.h"
#include "testsupport/ImageBytes.h"
#include "widgets/ShapeControl.h"
#include "widgets/Zbslider.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gmock/gmock.h>

using presentationtest::PresentationTest;
using testing::ElementsAre;
using testsupport::control;
using Strings = std::vector<std::string>;

namespace {

platform::gui::Picture solid(int width, int height, const QColor& colour) {
    return platform::gui::Picture(testsupport::solidImage(width, height, colour));
}

// The rectangle of the pixels that are nearly the colour given.
QRect pixelsOf(const QImage& image, const QColor& colour, int* count = nullptr) {
    // Starts as a null rectangle, which united with the first match becomes that pixel. Without a
    // match it stays empty, and callers test for that with isEmpty().
    QRect box;
    int found = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Each channel may be off by up to 49, so for pure red a pixel of 206, 49, 49 still
            // counts. This lets in the slightly blended pixels at the edges of letters.
            if (std::abs(pixel.red() - colour.red()) < 50 && std::abs(pixel.green() - colour.green()) < 50 &&
                std::abs(pixel.blue() - colour.blue()) < 50) {
                box |= QRect(x, y, 1, 1);
                ++found;
            }
        }
    if (count)
        *count = found;
    return box;
}

} // namespace

TEST_F(PresentationTest, InitializeProgramsTheBarsAndFillsTheListsOnce) {
    makePage();
    // Changed after makePage and still in time, because the page asks for the fonts during
    // Initialize. Two names differ only in the case of a letter, to show that both are kept and
    // that the default is picked by exact spelling.
    fonts = {"Zeta Sans", "arial", "Arial", "Beta"};
    page->Initialize();

    EXPECT_EQ(window.toolTop.Buttons(), 9);
    std::vector<std::string> tips;
    for (const auto& button : window.toolTop.buttons)
        tips.push_back(button.separator ? "|" : button.toolTip);
    EXPECT_EQ(tips,
              (Strings{"Open picture", "Save artwork", "Print", "Send to", "|", "Copy", "Paste", "|", "Wondras!"}));
    ASSERT_EQ(window.toolLeft.Buttons(), 2);
    EXPECT_TRUE(window.toolLeft.buttons[0].separator);
    EXPECT_EQ(window.toolLeft.buttons[1].toolTip, "Watermark");
    EXPECT_FALSE(window.toolLeft.buttons[1].picture.isEmpty());
    EXPECT_EQ(window.toolRight.Buttons(), 0);
    EXPECT_TRUE(window.toolTop.visible && window.toolLeft.visible && window.toolRight.visible);
    EXPECT_EQ(window.statusText, "Presentation: (untitled)");

    ASSERT_EQ(control<QComboBox>(*page, "cmbFont").count(), 4);
    // Sorted without regard to case: "arial" comes ahead of "Beta" and of "Zeta Sans", which was
    // given first.
    EXPECT_EQ(control<QComboBox>(*page, "cmbFont").itemText(0), "arial");
    EXPECT_EQ(control<QComboBox>(*page, "cmbFont").currentText(), "Arial") << "exact names only";
    EXPECT_EQ(control<QComboBox>(*page, "cmbShadowDirection").count(), 8);
    EXPECT_EQ(control<QComboBox>(*page, "cmbShadowDirection").currentText(), "South east");
    EXPECT_EQ(control<PresentationColorButton>(*page, "cmdCanvasColor").Color(), 0xFFFFFF);
    EXPECT_EQ(control<PresentationColorButton>(*page, "cmdBorderColor").Color(), 0xD3D3D3);
    EXPECT_EQ(control<PresentationColorButton>(*page, "cmdShadowColor").Color(), 0x696969);

    // Shown again: the bars again, the lists as the user left them.
    control<QComboBox>(*page, "cmbFont").setCurrentIndex(3);
    page->setPresentationName("/home/me/talks/Sunset.vjPres");
    page->Initialize();
    EXPECT_EQ(control<QComboBox>(*page, "cmbFont").count(), 4);
    EXPECT_EQ(control<QComboBox>(*page, "cmbFont").currentIndex(), 3);
    EXPECT_EQ(window.statusText, "Presentation: Sunset.vjPres");
}

TEST_F(PresentationTest, TheScreensFontsAreListedOnceEachByTheirNames) {
    // Fonts that come from two foundries (C059 here) are one family to the
    // user.
    const std::vector<std::string> families = PresentationServices::ScreenFontFamilies();
    ASSERT_FALSE(families.empty());
    for (const std::string& family : families) {
        // Qt adds the foundry in brackets after a family's name when several foundries supply it.
        // The names listed must have lost that addition, and the count then proves that stripping
        // it left no doubles.
        EXPECT_EQ(family.find(" ["), std::string::npos) << family;
        EXPECT_EQ(std::count(families.begin(), families.end(), family), 1) << family;
    }
    // This needs the C059 family to be installed on the machine that runs the tests.
    EXPECT_EQ(std::count(families.begin(), families.end(), "C059"), 1);
}

TEST_F(PresentationTest, ToolButtonsRaiseTheirEventsAndSeparatorsNothing) {
    makePage();
    QSignalSpy open(page.get(), &Presentation::Open), save(page.get(), &Presentation::Save),
        print(page.get(), &Presentation::Print), sendTo(page.get(), &Presentation::SendTo),
        copy(page.get(), &Presentation::Copy), paste(page.get(), &Presentation::Paste),
        wondras(page.get(), &Presentation::Wondras);
    // Indexed like the buttons of the top bar. The null entries at 4 and 7 are the separators, for
    // which the total over the spies has to be 0.
    QSignalSpy* const raised[] = {&open, &save, &print, &sendTo, nullptr, &copy, &paste, nullptr, &wondras};
    for (int index = 0; index < 9; ++index) {
        page->ToolTopSelect(index);
        // Adding up all the spies catches a button that raises a second event besides its own,
        // which a look at the expected spy alone would miss.
        int total = 0;
        for (QSignalSpy* spy : {&open, &save, &print, &sendTo, &copy, &paste, &wondras})
            total += static_cast<int>(spy->count());
        EXPECT_EQ(total, raised[index] ? 1 : 0) << index;
        if (raised[index]) {
            EXPECT_EQ(raised[index]->count(), 1) << index;
        }
        for (QSignalSpy* spy : {&open, &save, &print, &sendTo, &copy, &paste, &wondras})
            spy->clear();
    }
    // The buttons run from 0 to 8, so 9 is the first index past the end and must be put up with.
    page->ToolTopSelect(9);
    page->setWorkpicture(solid(30, 20, Qt::red));
    // Index 0 of the left bar is its separator, so the fixture's count of dialogs stays at 0 until
    // the Watermark button at index 1 is chosen.
    page->ToolLeftSelect(0);
    EXPECT_EQ(dialogsShown, 0);
    page->ToolLeftSelect(1);
    EXPECT_EQ(dialogsShown, 1) << "the Watermark button";
}

TEST_F(PresentationTest, ApplyFramesWithEveryControlsValue) {
    makePage();
    page->Initialize();
    // As art work the source skips the fitting, so one Apply makes one server call. The indexes
    // into server->calls below rely on that.
    page->setAsArtWork(true);
    page->setWorkpicture(solid(60, 40, Qt::green));
    control<QLineEdit>(*page, "txtCaption").setText("WWWW");
    control<Zbslider>(*page, "sldFontSize").setValue(40);
    control<QCheckBox>(*page, "chkShadow").setChecked(true);
    control<PresentationColorButton>(*page, "cmdCaptionColor").setColor(0x0000FF); // red
    control<PresentationColorButton>(*page, "cmdShadowColor").setColor(0xFF0000);  // blue
    control<QComboBox>(*page, "cmbShadowDirection").setCurrentIndex(3);            // east
    control<Zbslider>(*page, "sldShadowOffset").setValue(5);
    control<PresentationColorButton>(*page, "cmdCanvasColor").setColor(0x00FFFF); // yellow
    control<Zbslider>(*page, "sldWidth").setValue(320);
    control<Zbslider>(*page, "sldHeight").setValue(200);
    control<Zbslider>(*page, "sldBorder").setValue(7);
    // Colours keep red in the lowest byte, while the server gets them as red, green, blue:
    // 0x123456 is sent as "#563412".
    control<PresentationColorButton>(*page, "cmdBorderColor").setColor(0x123456);
    control<Zbslider>(*page, "sldFrame").setValue(3);
    control<PresentationColorButton>(*page, "cmdFrameColor").setColor(0x654321);
    // Forgets the texts set by Initialize, so that the pair expected below is that of Apply: the
    // message while it works and then the cleared line.
    window.statusTexts.clear();
    page->Apply();

    EXPECT_TRUE(page->Dirty());
    EXPECT_EQ(window.statusTexts, (Strings{"Applying effects...", ""}));
    ASSERT_EQ(server->methods(), (Strings{"imh03"})) << "art work goes to the framing unscaled";
    const testsupport::RecordingImageServer::Call& frame = server->calls[0];
    EXPECT_EQ(testsupport::decodedImage(frame.text(0)).size(), QSize(60, 40));
    EXPECT_EQ(frame.whole(12), 320);
    EXPECT_EQ(frame.whole(13), 200);
    EXPECT_EQ(frame.text(5), "#FFFF00");
    EXPECT_EQ(frame.whole(6), 7);
    EXPECT_EQ(frame.text(7), "#563412");
    EXPECT_EQ(frame.whole(8), 3);
    EXPECT_EQ(frame.text(9), "#214365");
    // Argument 4 is the height kept for the caption. The result is that much taller than the 200
    // asked for, and the caption must lie below row 200.
    const int roomFor40 = frame.whole(4);
    EXPECT_GT(roomFor40, 40);

    // The caption in its colour over its shadow, 5 pixels east.
    const QImage shown = page->Workpicture().image();
    EXPECT_EQ(shown.size(), QSize(320, 200 + roomFor40));
    int regular = 0;
    const QRect caption = pixelsOf(shown, Qt::red, &regular);
    // The caption is drawn over its shadow and hides part of it, so the left edge of the visible
    // blue says little. The right edge lies free, and with an offset of 5 to the east it must be 5
    // pixels beyond the caption's.
    const QRect shadow = pixelsOf(shown, Qt::blue);
    ASSERT_FALSE(caption.isEmpty());
    ASSERT_FALSE(shadow.isEmpty());
    EXPECT_GT(caption.top(), 200);
    // Edges blend (with gamma) into what lies beneath: red over the blue
    // shadow and blue over the canvas may pass the colour test a pixel apart.
    EXPECT_NEAR(shadow.right(), caption.right() + 5, 1);
    // East moves the shadow sideways only, so both keep the same middle height.
    EXPECT_NEAR(shadow.center().y(), caption.center().y(), 2);

    // Bold, italic and size reach the caption's font.
    control<QCheckBox>(*page, "chkBold").setChecked(true);
    // Smaller letters need less room. The size goes back to 40 before the bold pixels are counted,
    // because the regular ones were counted at 40 and the two would not compare otherwise.
    control<Zbslider>(*page, "sldFontSize").setValue(20);
    control<QCheckBox>(*page, "chkShadow").setChecked(false);
    page->Apply();
    EXPECT_LT(server->calls[1].whole(4), roomFor40);
    control<Zbslider>(*page, "sldFontSize").setValue(40);
    page->Apply();
    int bold = 0;
    pixelsOf(page->Workpicture().image(), Qt::red, &bold);
    EXPECT_GT(bold, regular) << "bold strokes are wider";
    EXPECT_TRUE(pixelsOf(page->Workpicture().image(), Qt::blue).isEmpty()) << "no shadow";
    EXPECT_TRUE(reported.empty());
}

TEST_F(PresentationTest, ADesignIsFittedToTheBoxWithPlainScalingFirst) {
    makePage();
    page->Initialize();
    page->setWorkpicture(solid(8, 8, Qt::red));
    page->Apply();
    // "@in" marks a picture handed in by the page and "@1" the answer to the first call, so the
    // framing gets the fitted picture and not the source. The colours are the defaults in the
    // server's order: the frame's 0xDEC4B0 appears as #B0C4DE.
    EXPECT_THAT(server->described(),
                ElementsAre("imh08(400, len, @in, 10, 400)",
                            "imh03(@1, len, \"\", len, 0, #FFFFFF, 0, #D3D3D3, 0, #B0C4DE, 1, 0, 400, 400)"));
}

TEST_F(PresentationTest, WithoutASourceABlankPictureOfTheDisplaysSizeIsFramed) {
    makePage();
    page->Initialize();
    EXPECT_TRUE(page->Workpicture().isEmpty()) << "nothing on show yet";
    const QSize display = control<EfxPictureBox>(*page, "picPicture").size();
    // Leaves out the fitting, so the blank picture reaches the framing in its own size and can be
    // measured there.
    page->setAsArtWork(true);
    page->Apply();
    ASSERT_EQ(server->methods(), (Strings{"imh03"}));
    const QImage framed = testsupport::decodedImage(server->calls[0].text(0));
    EXPECT_EQ(framed.size(), display);
    EXPECT_EQ(pixelsOf(framed, framed.pixelColor(0, 0)).size(), display) << "all one colour";
    // The result has the default 400 by 400 and no extra height, as there is no caption to make
    // room for.
    EXPECT_EQ(page->Workpicture().image().size(), QSize(400, 400));
    // A framed blank does not count as contents, so the apply button stays off until a source is
    // given.
    EXPECT_FALSE(page->HasContents());
    EXPECT_FALSE(control<QPushButton>(*page, "cmdApplyEffects").isEnabled());
}

TEST_F(PresentationTest, ControlsChangeNothingUntilApply) {
    makePage();
    page->Initialize();
    page->setWorkpicture(solid(20, 20, Qt::red));
    page->Apply();
    const QImage before = page->Workpicture().image();
    // Kept beside the picture because a framing with an unchanged result would still show up as
    // another server call.
    const size_t calls = server->calls.size();
    control<Zbslider>(*page, "sldWidth").setValue(200);
    control<Zbslider>(*page, "sldBorder").setValue(9);
    control<PresentationColorButton>(*page, "cmdCanvasColor").setColor(0);
    control<QLineEdit>(*page, "txtCaption").setText("Later");
    control<QCheckBox>(*page, "chkBold").setChecked(true);
    control<QComboBox>(*page, "cmbShadowDirection").setCurrentIndex(0);
    EXPECT_EQ(page->Workpicture().image(), before);
    EXPECT_EQ(server->calls.size(), calls);
}

TEST_F(PresentationTest, ASourceShowsTheDisplayWithItsShadowAndAnEmptyOneChangesNothingElse) {
    makePage();
    page->Initialize();
    EXPECT_TRUE(control<EfxPictureBox>(*page, "picPicture").isHidden());
    EXPECT_TRUE(control<ShapeControl>(*page, "shpBack").isHidden());
    page->setWorkpicture(solid(20, 20, Qt::red));
    page->Apply();
    EXPECT_TRUE(page->HasContents());
    EXPECT_TRUE(control<QPushButton>(*page, "cmdApplyEffects").isEnabled());
    EXPECT_FALSE(control<EfxPictureBox>(*page, "picPicture").isHidden());
    // The shadow's left and top lie 8 pixels further in and its right and bottom 4 further out, so
    // it is 4 smaller each way: a display of 400 by 300 at 10, 10 gives one of 396 by 296 at 18,
    // 18.
    EXPECT_EQ(control<ShapeControl>(*page, "shpBack").geometry(),
              control<EfxPictureBox>(*page, "picPicture").geometry().adjusted(8, 8, 4, 4));

    // An empty picture is no request to clear the page: the display stays and the button remains
    // enabled.
    page->setWorkpicture(platform::gui::Picture());
    EXPECT_TRUE(page->HasContents());
    EXPECT_TRUE(control<QPushButton>(*page, "cmdApplyEffects").isEnabled());
    EXPECT_FALSE(control<EfxPictureBox>(*page, "picPicture").isHidden());
}

TEST_F(PresentationTest, AFailedFramingKeepsThePictureOnShowAndReportsTenWithTheServersReason) {
    makePage();
    page->Initialize();
    page->setWorkpicture(solid(20, 20, Qt::red));
    page->Apply();
    const QImage before = page->Workpicture().image();
    // Calls are counted from 1, and an Apply for a design makes two. After the first Apply there
    // are 2, the next fitting is the 3rd and the framing the 4th, so 2 + 2 fails the framing after
    // its fitting has succeeded.
    server->failingCall = server->calls.size() + 2; // the framing
    control<Zbslider>(*page, "sldWidth").setValue(100);
    window.statusTexts.clear();
    page->Apply();
    EXPECT_EQ(page->Workpicture().image(), before);
    // The message has to be cleared after a failure too, or the window would seem to be still at
    // work.
    EXPECT_EQ(window.statusTexts, (Strings{"Applying effects...", ""}));
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].code, 10);
    EXPECT_EQ(reported[0].detail, "Image processing error ( made to fail)") << "the server's reason";
    EXPECT_TRUE(page->Dirty());
}

TEST_F(PresentationTest, OnlyAPlainRightReleaseOpensThePopup) {
    makePage();
    page->Initialize();
    page->setWorkpicture(solid(20, 20, Qt::red));
    page->Apply();
    page->show();
    // The two releases that must do nothing come first, so that the menu is known to be closed
    // when the third one opens it.
    QTest::mouseRelease(&control<EfxPictureBox>(*page, "picPicture"), Qt::RightButton, Qt::ShiftModifier, QPoint(5, 5));
    EXPECT_FALSE(control<QMenu>(*page, "mnuPopup").isVisible());
    QTest::mouseRelease(&control<EfxPictureBox>(*page, "picPicture"), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_FALSE(control<QMenu>(*page, "mnuPopup").isVisible());
    QTest::mouseRelease(&control<EfxPictureBox>(*page, "picPicture"), Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_TRUE(control<QMenu>(*page, "mnuPopup").isVisible());
    // An open popup takes mouse and keyboard input for itself, so it is closed before the test
    // goes on.
    control<QMenu>(*page, "mnuPopup").hide();

    QSignalSpy sendToGrid(page.get(), &Presentation::SendToGrid);
    control<QMenu>(*page, "mnuPopup").findChild<QAction*>("mnuPopupSendToGrid")->trigger();
    EXPECT_EQ(sendToGrid.count(), 1);
}

TEST_F(PresentationTest, APageNeverShownKeepsTheStoredWatermarkSettings) {
    // Stored before the page is made. A page that is closed without Initialize has not read these
    // settings and must not write its own defaults over them.
    modMain::WriteSetting("Presentation", "WatermarkPortfolio", "/marks/stamps.vjPort");
    modMain::WriteSetting("Presentation", "UseCurrentPortfolio", "True");
    makePage();
    EXPECT_TRUE(page->Terminate());
    EXPECT_EQ(modMain::ReadSetting("Presentation", "WatermarkPortfolio", "?"), "/marks/stamps.vjPort");
    EXPECT_EQ(modMain::ReadSetting("Presentation", "UseCurrentPortfolio", "?"), "True");

    makePage();
    page->Initialize();
    EXPECT_EQ(page->WatermarkPortfolio(), "/marks/stamps.vjPort");
    EXPECT_TRUE(page->UseCurrentPortfolio());
    // The setting was True just before, so the false expected below comes from the unreadable word
    // and not from an earlier value.
    modMain::WriteSetting("Presentation", "UseCurrentPortfolio", "perhaps");
    makePage();
    page->Initialize();
    EXPECT_FALSE(page->UseCurrentPortfolio()) << "a value that is no truth value";
}

TEST_F(PresentationTest, BackColorReachesThePanelTheColumnFramesSlidersAndCheckBoxes) {
    makePage();
    // Called without Initialize, so the colour has to reach the controls on a page that has only
    // been made.
    page->SetBackColor(0x00FF00);
    EXPECT_EQ(control<ZbscrollPanel>(*page, "ZbscrollPanel1").palette().color(QPalette::Window), QColor(Qt::green));
    EXPECT_EQ(control<QGroupBox>(*page, "frSettings").palette().color(QPalette::Window), QColor(Qt::green));
    EXPECT_EQ(control<QGroupBox>(*page, "frFrame").palette().color(QPalette::Window), QColor(Qt::green));
    EXPECT_EQ(control<QCheckBox>(*page, "chkItalic").palette().color(QPalette::Window), QColor(Qt::green));
    EXPECT_EQ(control<Zbslider>(*page, "sldFontSize").BackColor(), 0x00FF00);
}

TEST_F(PresentationTest, ControlsHaveTheirRangesAndDefaults) {
    makePage();
    // The columns are the lowest and highest value, the default, and the small and large step.
    // Initialize is not called, so these are the values the page is made with.
    const struct {
        Zbslider* slider;
        int16_t min, max, value, small, large;
    } sliders[] = {
        {&control<Zbslider>(*page, "sldFontSize"), 6, 144, 18, 1, 4},
        {&control<Zbslider>(*page, "sldShadowOffset"), 1, 5, 2, 1, 2},
        {&control<Zbslider>(*page, "sldWidth"), 64, 800, 400, 8, 32},
        {&control<Zbslider>(*page, "sldHeight"), 64, 800, 400, 8, 32},
        {&control<Zbslider>(*page, "sldBorder"), 0, 50, 0, 1, 5},
        {&control<Zbslider>(*page, "sldFrame"), 0, 50, 0, 1, 5},
    };
    for (const auto& s : sliders) {
        EXPECT_EQ(s.slider->Min(), s.min) << s.slider->objectName().toStdString();
        EXPECT_EQ(s.slider->Max(), s.max);
        EXPECT_EQ(s.slider->Value(), s.value);
        EXPECT_EQ(s.slider->SmallChange(), s.small);
        EXPECT_EQ(s.slider->LargeChange(), s.large);
    }
    // PicWidth reads the width slider, and setPicHeight moves the height slider: the sizes are
    // kept in the controls and not beside them.
    EXPECT_EQ(page->PicWidth(), 400);
    page->setPicHeight(300);
    EXPECT_EQ(control<Zbslider>(*page, "sldHeight").Value(), 300);
    EXPECT_EQ(control<QLineEdit>(*page, "txtCaption").toolTip(), "Give your presentation this caption");
    EXPECT_EQ(control<PresentationColorButton>(*page, "cmdCaptionColor").toolTip(), "Use this color for ths caption");
    EXPECT_FALSE(control<QPushButton>(*page, "cmdApplyEffects").isEnabled());
}

TEST_F(PresentationTest, AColourButtonTakesOnlyAConfirmedColour) {
    makePage();
    page->Initialize();
    // No colour has been chosen on the fake window yet, which acts as a cancelled dialog: the
    // button asks, offering its present colour, and keeps it.
    control<PresentationColorButton>(*page, "cmdFrameColor").click();
    EXPECT_EQ(window.calls.back(), "ChooseColor " + std::to_string(0xDEC4B0));
    EXPECT_EQ(control<PresentationColorButton>(*page, "cmdFrameColor").Color(), 0xDEC4B0);
    // From now on the fake window answers with this colour, so the same click must change the
    // button.
    window.chosenColor = 0x102030;
    control<PresentationColorButton>(*page, "cmdFrameColor").click();
    EXPECT_EQ(control<PresentationColorButton>(*page, "cmdFrameColor").Color(), 0x102030);
}
