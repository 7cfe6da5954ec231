// The Art Work page around its chain: the tool bars, its events, the popup
// menu, the colour scheme, the colour button, the design text and the
// resize of its panel.
#include "artwork/shared/EfxPictureBox.h"
#include "artwork/tests/EfxFixture.h"
#include "core/model/DesignContainer.h"
#include "core/model/PatternText.h"
#include "layout/ZbscrollPanel.h"
#include "platform/gui/ColorValue.h"
#include "widgets/ShapeControl.h"
#include "widgets/Zbslider.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QGuiApplication>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <gmock/gmock.h>

using efxtest::EfxTest;
using testing::ElementsAre;
using testsupport::control;
using Strings = std::vector<std::string>;

namespace {

// Every event of the page, in declaration order, counted.
class EventSpies {
public:
    explicit EventSpies(efx& page) {
        // The order of this list gives the events their numbers: OpenDesign is 1, Copy 4,
        // AddToPortfolio 6, SendTo 12 and Wondras 13. The expected lists in the tests rely on it,
        // so a new signal put in the middle would shift them.
        for (auto signal : {&efx::OpenDesign, &efx::SaveDesign, &efx::Print, &efx::Copy, &efx::Paste,
                            &efx::AddToPortfolio, &efx::Email, &efx::Wallpaper, &efx::AddToMosaic,
                            &efx::SendToPresentation, &efx::SendToGrid, &efx::SendTo, &efx::Wondras})
            spies_.push_back(std::make_unique<QSignalSpy>(&page, signal));
    }
    // The numbers (from 1) of the events raised since the last call.
    std::vector<int> raised() {
        std::vector<int> numbers;
        for (size_t i = 0; i < spies_.size(); ++i) {
            // An event raised twice is listed twice. The result is sorted by event number, not by
            // the time at which the events came.
            for (qsizetype n = spies_[i]->count(); n > 0; --n)
                numbers.push_back(static_cast<int>(i) + 1);
            // Emptied here so that the next call reports only what was raised after this one.
            spies_[i]->clear();
        }
        return numbers;
    }

private:
    std::vector<std::unique_ptr<QSignalSpy>> spies_;
};

// The colour a control paints its background in.
QColor backColorOf(QWidget* widget) {
    // Sliders and picture boxes hold their colour in a property of their own, while standard Qt
    // widgets hold it in the palette. Push buttons use the Button role there; frames, tick boxes
    // and option buttons fall through to Window.
    if (auto* slider = qobject_cast<Zbslider*>(widget))
        return platform::gui::toQColor(slider->BackColor());
    if (auto* box = qobject_cast<EfxPictureBox*>(widget))
        return platform::gui::toQColor(box->BackColor());
    if (qobject_cast<QPushButton*>(widget))
        return widget->palette().color(QPalette::Button);
    return widget->palette().color(QPalette::Window);
}

const std::string twoByTwo = "Width=2\r\nHeight=2\r\nRow1=#FF0000,#00FF00\r\nRow2=#0000FF,#FFFFFF";

} // namespace

TEST_F(EfxTest, ShowingThePageTwiceProgramsTheSameNineButtons) {
    makePage();
    page->Initialize();
    // A copy, because the second Initialize programs the same tool bar again and its pictures are
    // compared with these.
    const std::vector<FakeToolBar::Button> first = window.toolTop.buttons;
    // Only the calls of the second Initialize are compared, which must program the bar in full
    // again and keep it hidden while doing so.
    window.toolTop.calls.clear();
    page->Initialize();

    EXPECT_THAT(window.toolTop.calls,
                ElementsAre("Visible false", "Buttons 9", "Separator 4 true", "Separator 7 true", "Visible true"));
    // The loop below indexes nine buttons, so a shorter list has to end the test here.
    ASSERT_EQ(window.toolTop.buttons.size(), 9u);
    const Strings tips{"Open design", "Save design", "Print", "Send to", "", "Copy", "Paste", "", "Wondras!"};
    for (size_t i = 0; i < 9; ++i) {
        const auto& button = window.toolTop.buttons[i];
        EXPECT_EQ(button.toolTip, tips[i]) << i;
        // Positions count from 0: the separators are the fifth and the eighth button, which are
        // also the ones with an empty tip and no picture.
        EXPECT_EQ(button.separator, i == 4 || i == 7) << i;
        EXPECT_EQ(button.picture.isEmpty(), button.separator) << i;
        EXPECT_EQ(button.picture.image(), first[i].picture.image()) << i;
    }
    EXPECT_EQ(window.toolLeft.Buttons(), 1);
    EXPECT_EQ(window.toolRight.Buttons(), 0);
}

TEST_F(EfxTest, TopToolBarClicksRaiseTheirEventsAndSeparatorsNone) {
    makePage();
    EventSpies events(*page);
    // 0 to 8 are the nine buttons, with separators at 4 and 7; 9 and -1 lie just outside the bar
    // and must be ignored.
    for (int32_t index : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, -1})
        page->ToolTopSelect(index);
    // Eleven clicks give seven events. The click order was 1, 2, 3, 12, 4, 5, 13, since Send to
    // stands before Copy on the bar, but raised() lists them by number.
    EXPECT_THAT(events.raised(), ElementsAre(1, 2, 3, 4, 5, 12, 13));
}

TEST_F(EfxTest, OnlyAPlainRightButtonReleaseOpensThePopupMenu) {
    makePage();
    page->resize(800, 700);
    page->show();
    page->SetPattern(twoByTwo);
    page->ApplyEffects();
    const QPoint inside(40, 40);
    // Each modifier key alone is enough to keep the menu shut, even with the right button.
    for (Qt::KeyboardModifier shift : {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier}) {
        QTest::mouseRelease(&control<EfxPictureBox>(*page, "picPicture"), Qt::RightButton, shift, inside);
        EXPECT_FALSE(control<QMenu>(*page, "mnuPopup").isVisible()) << shift;
    }
    QTest::mouseRelease(&control<EfxPictureBox>(*page, "picPicture"), Qt::LeftButton, Qt::NoModifier, inside);
    EXPECT_FALSE(control<QMenu>(*page, "mnuPopup").isVisible());

    // Paste depends on what the clipboard holds when the menu opens, so it is emptied first and
    // given a picture before the second opening.
    QGuiApplication::clipboard()->clear();
    QTest::mouseRelease(&control<EfxPictureBox>(*page, "picPicture"), Qt::RightButton, Qt::NoModifier, inside);
    ASSERT_TRUE(control<QMenu>(*page, "mnuPopup").isVisible());
    auto* paste = control<QMenu>(*page, "mnuPopup").findChild<QAction*>("mnuPopupPaste");
    EXPECT_FALSE(paste->isEnabled());
    // Closed again so that the next release starts from a hidden menu.
    control<QMenu>(*page, "mnuPopup").hide();

    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::yellow);
    QGuiApplication::clipboard()->setImage(picture);
    QTest::mouseRelease(&control<EfxPictureBox>(*page, "picPicture"), Qt::RightButton, Qt::NoModifier, inside);
    EXPECT_TRUE(paste->isEnabled());
    control<QMenu>(*page, "mnuPopup").hide();
    // The clipboard is shared by the whole process, so the picture must not be left for later
    // tests.
    QGuiApplication::clipboard()->clear();
}

TEST_F(EfxTest, PopupItemsRaiseTheirEvents) {
    makePage();
    EventSpies events(*page);
    for (const char* item : {"mnuPopupCopy", "mnuPopupPaste", "mnuPopupPrint", "mnuPopupSendToGrid",
                             "mnuPopupAddToMosaic", "mnuPopupAdd", "mnuPopupSendToPresentation"})
        control<QMenu>(*page, "mnuPopup").findChild<QAction*>(item)->trigger();
    // The items are triggered in the order 4, 5, 3, 11, 9, 6, 10, and raised() sorts them.
    // mnuPopupAdd raises AddToPortfolio, number 6.
    EXPECT_THAT(events.raised(), ElementsAre(3, 4, 5, 6, 9, 10, 11));
}

TEST_F(EfxTest, ASchemeColourReachesTheListedControlsOnly) {
    makePage();
    // The colours of the controls that must not follow the scheme are read before it is set, for
    // comparison at the end.
    const QColor before = backColorOf(&control<EfxPictureBox>(*page, "picPicture"));
    const QColor colorButton = backColorOf(&control<QPushButton>(*page, "cmdColorize"));
    const QColor apply = backColorOf(&control<QPushButton>(*page, "cmdApplyEffects"));
    const int32_t scheme = platform::gui::colorValue(0xD3, 0xD3, 0xE7);
    page->SetBackColor(scheme);

    std::vector<QWidget*> listed{page.get(),
                                 &control<QGroupBox>(*page, "frEfx"),
                                 &control<QGroupBox>(*page, "frSwirlDirection"),
                                 &control<QGroupBox>(*page, "frColorize"),
                                 &control<QGroupBox>(*page, "frBalance"),
                                 &control<QGroupBox>(*page, "frProportions"),
                                 &control<QWidget>(*page, "picSwirlOptHolder"),
                                 &control<QWidget>(*page, "picOptPropHolder")};
    // Sliders, tick boxes and option buttons are gathered by type, so one added to the page later
    // is held to the scheme colour as well.
    for (auto* slider : page->findChildren<Zbslider*>())
        listed.push_back(slider);
    for (auto* box : page->findChildren<QCheckBox*>())
        listed.push_back(box);
    for (auto* option : page->findChildren<QRadioButton*>())
        listed.push_back(option);
    // Eight widgets by name and the rest by type make 37. The total guards against a search that
    // finds too few, which would let the loop below pass without checking them; it needs changing
    // when such a control is added or removed.
    EXPECT_EQ(listed.size(), 8u + 13u + 11u + 5u);
    // Inside this loop the variable hides the helper function of the same name.
    for (QWidget* control : listed)
        EXPECT_EQ(backColorOf(control), platform::gui::toQColor(scheme)) << control->objectName().toStdString();
    EXPECT_EQ(control<ZbscrollPanel>(*page, "ZbscrollPanel1").BackColor(), scheme);

    EXPECT_EQ(backColorOf(&control<EfxPictureBox>(*page, "picPicture")), before);
    EXPECT_EQ(backColorOf(&control<QPushButton>(*page, "cmdColorize")), colorButton);
    EXPECT_EQ(backColorOf(&control<QPushButton>(*page, "cmdApplyEffects")), apply);
    // The value is above the signed 32-bit range, so the cast turns it into the negative number
    // with the same bits, -2147483632.
    EXPECT_EQ(control<ShapeControl>(*page, "shpBack").FillColor(), static_cast<int32_t>(0x80000010u));
}

TEST_F(EfxTest, TheColourButtonAsksTheWindowsColourDialog) {
    makePage();
    page->SetPattern(twoByTwo);
    // No colour has been chosen in the fake window yet, so this click only shows that the dialog
    // is asked, and with which starting colour: 12632256 is 0xC0C0C0.
    control<QPushButton>(*page, "cmdColorize").click();
    EXPECT_THAT(window.calls, ElementsAre("ChooseColor 12632256"));
    window.chosenColor = 0x3366CC;
    control<QPushButton>(*page, "cmdColorize").click();
    EXPECT_EQ(backColorOf(&control<QPushButton>(*page, "cmdColorize")), platform::gui::toQColor(0x3366CC));
    // The text is stored packed and has to be unpacked before searching it. The colour is written
    // in decimal: 0x3366CC is 3368652.
    EXPECT_THAT(modMain::UnpackDesign(page->Pattern()), testing::HasSubstr("\r\nColorizeColor=3368652\r\n"));
    // Without a chosen colour the window answers as if the user had cancelled, and the button must
    // keep the earlier one.
    window.chosenColor.reset();
    control<QPushButton>(*page, "cmdColorize").click();
    EXPECT_EQ(backColorOf(&control<QPushButton>(*page, "cmdColorize")), platform::gui::toQColor(0x3366CC))
        << "cancelled";
}

TEST_F(EfxTest, TheDesignTextRestoresEveryControl) {
    makePage();
    EXPECT_EQ(page->Pattern(), "");
    EXPECT_FALSE(control<QPushButton>(*page, "cmdApplyEffects").isEnabled());

    // SetPattern takes packed text here and plain text further down; both must load.
    page->SetPattern(modMain::PackDesign(twoByTwo));
    EXPECT_TRUE(control<QPushButton>(*page, "cmdApplyEffects").isEnabled());
    for (auto* box : page->findChildren<QCheckBox*>())
        box->setChecked(true);
    // One below each slider's own maximum, so the value is in range and follows the slider rather
    // than being one number for all of them.
    for (auto* slider : page->findChildren<Zbslider*>())
        slider->setValue(slider->Max() - 1);
    control<QRadioButton>(*page, "optSwirl", artwork::SwirlClockwise).setChecked(true);
    window.chosenColor = 0x102030;
    control<QPushButton>(*page, "cmdColorize").click();
    const std::string text = page->Pattern();

    // Loading a design without settings first clears every control. Otherwise the checks after the
    // next SetPattern could pass on values simply left over.
    page->SetPattern(twoByTwo);
    for (auto* box : page->findChildren<QCheckBox*>())
        EXPECT_FALSE(box->isChecked()) << "a grid design has every effect at its default";
    EXPECT_TRUE(control<QRadioButton>(*page, "optSwirl", artwork::SwirlAntiClockwise).isChecked());
    EXPECT_EQ(control<Zbslider>(*page, "sldHue").Value(), 100);

    page->SetPattern(text);
    for (auto* box : page->findChildren<QCheckBox*>())
        EXPECT_TRUE(box->isChecked()) << box->objectName().toStdString();
    for (auto* slider : page->findChildren<Zbslider*>())
        EXPECT_EQ(slider->Value(), slider->Max() - 1) << slider->objectName().toStdString();
    EXPECT_TRUE(control<QRadioButton>(*page, "optSwirl", artwork::SwirlClockwise).isChecked());
    EXPECT_EQ(backColorOf(&control<QPushButton>(*page, "cmdColorize")), platform::gui::toQColor(0x102030));
    // Reading the text back must give exactly what was loaded, so saving and loading lose nothing.
    EXPECT_EQ(page->Pattern(), text);
    EXPECT_TRUE(reported.empty());
}

TEST_F(EfxTest, ADesignOfNoValidSizeIsReportedAndChangesNothing) {
    makePage();
    page->SetPattern(twoByTwo);
    control<Zbslider>(*page, "sldRotate").setValue(90);
    page->ApplyEffects();
    const std::string text = page->Pattern();
    // 0 and 151 lie just outside the valid widths of 1 to 150, and 99999 far outside.
    for (const char* size : {"Width=0", "Width=151", "Width=99999"}) {
        reported.clear();
        // The text also carries Swirl=90. The slider must still be at 0 afterwards, which shows
        // that no setting is taken over from a refused design.
        page->SetPattern(std::string(size) + "\r\nHeight=2\r\nRow1=black,black\r\nRow2=black,black\r\nSwirl=90");
        EXPECT_THAT(reported, ElementsAre(30)) << size;
        EXPECT_EQ(page->Pattern(), text);
        EXPECT_EQ(control<Zbslider>(*page, "sldSwirl").Value(), 0);
        EXPECT_FALSE(control<EfxPictureBox>(*page, "picPicture").isHidden()) << "the art work stays on show";
    }
}

TEST_F(EfxTest, MakingArtWorkOfADesignOfNoValidSizeRunsNoChain) {
    makePage();
    page->MakeArtWork(twoByTwo);
    // The starting point for the check below: the valid design made one chain object, so a count
    // still at 1 later means that the refused one made none.
    ASSERT_EQ(chainObjects, 1);
    ASSERT_TRUE(reported.empty());
    const QImage shown = page->Workpicture().image();
    page->MakeArtWork("Width=151\r\nHeight=2\r\nRow1=black,black\r\nRow2=black,black");
    EXPECT_THAT(reported, ElementsAre(30)) << "one message";
    EXPECT_EQ(chainObjects, 1) << "no chain ran";
    EXPECT_EQ(page->Workpicture().image(), shown);
    EXPECT_FALSE(control<EfxPictureBox>(*page, "picPicture").isHidden());
}

TEST_F(EfxTest, ResetEffectsSetsBackOnlyItsOwnControls) {
    makePage();
    for (auto* box : page->findChildren<QCheckBox*>())
        box->setChecked(true);
    // Moves the sliders off 0, so one found at 0 afterwards was put there by ResetEffects.
    for (auto* slider : page->findChildren<Zbslider*>())
        slider->setValue(1);
    control<QRadioButton>(*page, "optSwirl", artwork::SwirlClockwise).setChecked(true);
    page->ResetEffects();

    // Names are collected instead of checking a fixed list, so a control reset by mistake shows up
    // as an extra name, and one forgotten as a missing name.
    Strings unticked;
    for (auto* box : page->findChildren<QCheckBox*>())
        if (!box->isChecked())
            unticked.push_back(box->objectName().toStdString());
    EXPECT_THAT(unticked,
                testing::UnorderedElementsAre("chkFlip", "chkFlop", "chkImplode", "chkNegative", "chkSketch"));
    Strings atZero;
    for (auto* slider : page->findChildren<Zbslider*>())
        if (slider->Value() == 0)
            atZero.push_back(slider->objectName().toStdString());
    EXPECT_THAT(atZero, testing::UnorderedElementsAre("sld3dcolorize", "sldSwirl", "sldBorder", "sldRotate"));
    EXPECT_TRUE(control<QRadioButton>(*page, "optSwirl", artwork::SwirlAntiClockwise).isChecked());
}

TEST_F(EfxTest, ThePanelFillsThePageAndTheFramesStayAbove) {
    makePage();
    page->show();
    // Resized after show(), because Qt holds back the resize event of a hidden widget until it is
    // shown, and the panel would not have followed yet.
    page->resize(900, 600);
    EXPECT_EQ(control<ZbscrollPanel>(*page, "ZbscrollPanel1").geometry(), QRect(0, 0, 900, 600));
    // The frame is a child of the page itself, while the picture belongs to the panel. That is why
    // the panel can fill the page without taking the frame along.
    EXPECT_EQ(control<QGroupBox>(*page, "frColorize").parentWidget(), page.get());
    EXPECT_EQ(control<EfxPictureBox>(*page, "picPicture").parentWidget(),
              &control<ZbscrollPanel>(*page, "ZbscrollPanel1"));
    // Before any art work the copy is the empty picture box at its first size.
    EXPECT_EQ(shownArtWork().size(), QSize(500, 500));
}
