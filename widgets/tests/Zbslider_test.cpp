#include "widgets/Zbslider.h"

#include "platform/RunTimeError.h"
#include "platform/gui/ColorValue.h"
#include "platform/gui/Screen.h"
#include "testsupport/GiveUp.h"

#include <QApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using platform::gui::PropertyBag;

namespace {

class SliderTest : public testing::Test {
protected:
    void SetUp() override {
        platform::gui::setTwipsPerPixel(15);
        slider = std::make_unique<Zbslider>();
        slider->resize(150, 48);
        slider->setMin(10);
        slider->setMax(800);
        slider->setValue(100);
        slider->show();
    }
    void TearDown() override { platform::gui::setTwipsPerPixel(0); }

    QLineEdit& box() const { return *slider->findChild<QLineEdit*>("Text1"); }
    QGroupBox& frame() const { return *slider->findChild<QGroupBox*>("frHolder"); }
    QScrollBar& bar() const { return *slider->findChild<QScrollBar*>("FlatScrollBar1"); }

    void type(const QString& text) {
        box().selectAll();
        QTest::keyClicks(&box(), text);
    }
    void leaveBox() {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(&box(), &out);
    }
    void expectBoxCentredAround(const QString& measured) {
        EXPECT_EQ(box().width(), box().fontMetrics().horizontalAdvance(measured) + 8);
        EXPECT_LE(std::abs(2 * box().x() + box().width() - frame().width()), 1);
    }

    std::unique_ptr<Zbslider> slider;
};

TEST_F(SliderTest, ValueWritesRaiseChangeOnceOrTwice) {
    QSignalSpy changes(slider.get(), &Zbslider::Change);
    slider->setValue(100);
    EXPECT_EQ(changes.count(), 1);
    slider->setValue(200);
    EXPECT_EQ(changes.count(), 3);
    EXPECT_EQ(slider->Value(), 200);
    EXPECT_EQ(box().text(), " 200 ");
}

TEST_F(SliderTest, AValueOutsideTheRangeIsRefusedWith380) {
    QSignalSpy changes(slider.get(), &Zbslider::Change);
    try {
        slider->setValue(900);
        FAIL() << "no error";
    } catch (const RunTimeError& error) {
        EXPECT_EQ(error.number(), 380);
    }
    EXPECT_EQ(slider->Value(), 100);
    EXPECT_EQ(box().text(), " 100 ");
    EXPECT_EQ(changes.count(), 0);
}

TEST_F(SliderTest, HeightStaysAt48PixelsAndTheBoxSitsCentredUnderTheCaption) {
    slider->resize(300, 100);
    EXPECT_EQ(slider->height(), 48);
    QApplication::processEvents();
    EXPECT_EQ(frame().geometry(), QRect(0, 0, 300, 48));
    EXPECT_EQ(bar().geometry(), QRect(4, 30, 292, 14));
    EXPECT_EQ(box().y(), 14);
    expectBoxCentredAround("100");

    slider->setValue(799);
    expectBoxCentredAround("799");
}

TEST_F(SliderTest, NoFrameLineCrossesTheValueBox) {
    const QRgb face = qRgb(0xD3, 0xD3, 0xE7);
    slider->setBackColor(platform::gui::colorValue(0xD3, 0xD3, 0xE7));
    slider->setCaption("Size");
    QApplication::processEvents();
    const QImage shown = slider->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect boxArea = box().geometry();
    // Through the box beside its digits: the box's own colour all the way.
    for (int y = boxArea.top(); y <= boxArea.bottom(); ++y)
        EXPECT_EQ(shown.pixel(boxArea.left() + 1, y), qRgb(0xFF, 0xFF, 0x80)) << "row " << y << " of the box";
    // Just beside the box on either side, the frame's top line is the
    // first thing from the top that is not the face: it runs above the box.
    for (const int x : {boxArea.left() - 2, boxArea.right() + 2}) {
        int line = 0;
        while (line < shown.height() && shown.pixel(x, line) == face)
            ++line;
        EXPECT_LT(line, boxArea.top()) << "column " << x;
    }
}

TEST_F(SliderTest, TypedValuesCommitOnEnterClampedWithTheBoxRefreshed) {
    QSignalSpy changes(slider.get(), &Zbslider::Change);
    type("5");
    expectBoxCentredAround("5"); // re-centred while typing
    EXPECT_EQ(changes.count(), 0);
    QTest::keyClick(&box(), Qt::Key_Return);
    EXPECT_EQ(box().text(), " 10 ");
    EXPECT_EQ(slider->Value(), 10);
    EXPECT_EQ(changes.count(), 2);

    type("40000");
    leaveBox();
    EXPECT_EQ(slider->Value(), 800);
    type("-40000");
    leaveBox();
    EXPECT_EQ(slider->Value(), 10);
}

TEST_F(SliderTest, EscapeShowsTheBareValueAndLeavingCommitsItOnce) {
    type("555");
    QTest::keyClick(&box(), Qt::Key_Escape);
    EXPECT_EQ(box().text(), "100");
    EXPECT_EQ(slider->Value(), 100);

    QSignalSpy changes(slider.get(), &Zbslider::Change);
    leaveBox();
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(box().text(), " 100 ");
}

// The box takes Escape back from the typing and leaves the key to its
// window: in a dialog it cancels the dialog, as anywhere else in it.
TEST_F(SliderTest, EscapeInTheBoxCancelsTheDialogItIsIn) {
    QDialog dialog;
    slider->setParent(&dialog);
    dialog.show();
    type("555");
    QTest::keyClick(&box(), Qt::Key_Escape);
    EXPECT_EQ(box().text(), "100");
    EXPECT_EQ(slider->Value(), 100);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    slider->setParent(nullptr);
}

// A key typed into the box replaces selected text: the text is selected
// when the user moves the focus into the box, never when the window gives
// it back, nor once the focus has moved on.
TEST_F(SliderTest, TheTextIsSelectedOnlyWhenTheUserMovesTheFocusIntoTheBox) {
    QWidget window;
    slider->setParent(&window);
    auto* other = new QLineEdit(&window);
    other->move(0, 60);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, testsupport::GiveUpMs));
    const struct {
        Qt::FocusReason reason;
        bool selected;
    } cases[] = {{Qt::TabFocusReason, true},           {Qt::BacktabFocusReason, true},
                 {Qt::MouseFocusReason, true},         {Qt::ShortcutFocusReason, true},
                 {Qt::ActiveWindowFocusReason, false}, {Qt::OtherFocusReason, false},
                 {Qt::PopupFocusReason, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        other->setFocus();
        box().deselect();
        box().setFocus(c.reason);
        QApplication::processEvents();
        EXPECT_EQ(box().selectedText(), c.selected ? " 100 " : "");
    }
    // Tabbed into, then left before the selection was made.
    other->setFocus();
    box().deselect();
    box().setFocus(Qt::TabFocusReason);
    other->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(box().selectedText(), "");
    slider->setParent(nullptr);
}

// A dialog that opens with the focus in a slider's box (the commit dialog's
// Width) has its text selected, so a number typed replaces it.
TEST_F(SliderTest, TheTextIsSelectedWhenADialogOpensWithTheFocusInTheBox) {
    QDialog dialog;
    slider->setParent(&dialog);
    slider->show();
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog, 60000));
    QApplication::processEvents();
    ASSERT_TRUE(box().hasFocus());
    EXPECT_EQ(box().selectedText(), " 100 ");
    QTest::keyClicks(&box(), "70");
    EXPECT_EQ(box().text(), "70") << "the typed number replaced the shown one";
    slider->setParent(nullptr);
}

TEST_F(SliderTest, ScrollingTheBarRaisesChange) {
    QSignalSpy changes(slider.get(), &Zbslider::Change);
    bar().triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(slider->Value(), 101);
    EXPECT_EQ(changes.count(), 1);
}

TEST_F(SliderTest, PropertiesAreReadValueFirstAndSkippedWhenRefused) {
    Zbslider restored;
    restored.ReadProperties(PropertyBag{
        {"Caption", "Size"}, {"Max", 800}, {"Min", 10}, {"Value", 50}, {"LargeChange", 20}, {"SmallChange", 2}});
    EXPECT_EQ(restored.Value(), 50);
    EXPECT_EQ(restored.Min(), 10);
    EXPECT_EQ(restored.Max(), 800);
    EXPECT_EQ(restored.LargeChange(), 20);
    EXPECT_EQ(restored.SmallChange(), 2);
    EXPECT_EQ(restored.Caption(), "Size");

    // The value is read before the range, so one below the first range is
    // refused; steps of the default 0 are refused too.
    Zbslider negative;
    negative.ReadProperties(PropertyBag{{"Value", -5}, {"Min", -10}});
    EXPECT_EQ(negative.Value(), 0);
    EXPECT_EQ(negative.Min(), -10);
    EXPECT_EQ(negative.LargeChange(), 1);
    EXPECT_EQ(negative.Caption(), "0");

    PropertyBag saved;
    restored.WriteProperties(saved);
    EXPECT_EQ(saved.names(), (std::vector<QString>{"Value", "Min", "Max", "LargeChange", "SmallChange", "Caption"}));
    EXPECT_EQ(saved.ReadProperty("Value").toInt(), 50);
}

} // namespace
