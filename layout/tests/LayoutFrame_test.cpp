// The common frame of the layout controls, through the scroll panel.
#include "core/model/ControlError.h"
#include "layout/ZbscrollPanel.h"
#include "platform/RunTimeError.h"
#include "platform/gui/ColorValue.h"
#include "platform/gui/Screen.h"
#include "platform/widgets/ControlArray.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using platform::gui::PropertyBag;

namespace {

// Adds the base to a control's own code, giving the number its error carries. Plain run-time
// numbers such as 380, 711 or 730 are compared without it.
int controlErrorNumber(int code) { return modMain::ObjectErrorBase + code; }

// Hands back a copy of the error, so a test can look at its number, source and description after
// the call. A call that raises nothing marks the test failed and yields number 0, so the checks
// that follow still run. An exception of another type passes through.
template <typename Call>
RunTimeError raised(Call call) {
    try {
        call();
    } catch (const RunTimeError& error) {
        return error;
    }
    ADD_FAILURE() << "no error raised";
    return RunTimeError(0, "");
}

class LayoutFrameTest : public testing::Test {
protected:
    void SetUp() override {
        // The scale is fixed before the panel is made, so that pixel sizes and mouse positions in
        // twips do not depend on the screen of the machine.
        platform::gui::setTwipsPerPixel(15);
        host = std::make_unique<QWidget>();
        panel = new ZbscrollPanel(host.get());
    }
    // The scale is shared by the whole program, so the 15 is taken back after each test. The host
    // and its panel still exist at this point; they go with the fixture afterwards.
    void TearDown() override { platform::gui::setTwipsPerPixel(0); }

    QLabel* label(const char* name, QWidget* parent) {
        auto* widget = new QLabel(parent);
        widget->setObjectName(QString::fromLatin1(name));
        return widget;
    }

    // Owns the panel as its Qt parent; the plain pointer below must not be deleted separately.
    std::unique_ptr<QWidget> host;
    ZbscrollPanel* panel = nullptr;
};

// Values on both sides of the range are refused, and the refusal must come before anything is
// stored: both properties and the drawn frame stay as they were.
TEST_F(LayoutFrameTest, AppearanceAndBorderStyleOutsideZeroToOneFailWith380) {
    const int frameStyle = panel->frameStyle();
    for (const int value : {2, -1}) {
        const RunTimeError error = raised([&] { panel->setAppearance(value); });
        EXPECT_EQ(error.number(), 380);
        EXPECT_EQ(error.source(), "ZbscrollPanel");
        EXPECT_EQ(raised([&] { panel->setBorderStyle(value); }).number(), 380);
    }
    EXPECT_EQ(panel->Appearance(), 1);
    EXPECT_EQ(panel->BorderStyle(), 1);
    EXPECT_EQ(panel->frameStyle(), frameStyle);

    panel->setBorderStyle(0);
    EXPECT_EQ(panel->frameStyle(), QFrame::NoFrame);
}

// There are two sets of defaults: a new panel starts with 1 and 1, while a name absent from a
// saved bag reads as 0.
TEST_F(LayoutFrameTest, NewAndSavedPanelsTakeTheirOwnDefaults) {
    EXPECT_EQ(panel->Appearance(), 1);
    EXPECT_EQ(panel->BorderStyle(), 1);
    EXPECT_EQ(panel->BackColor(), platform::gui::SystemColorButtonFace);
    EXPECT_FALSE(panel->KeyPreview());
    EXPECT_EQ(panel->size(), QSize(237, 240)); // 3555 by 3600 twips

    // The 7 raises no error here, unlike in the setter, and Appearance keeps its 1.
    panel->ReadProperties(PropertyBag{{"BorderStyle", 1}, {"Appearance", 7}});
    EXPECT_EQ(panel->Appearance(), 1); // a value that does not fit is skipped
    EXPECT_EQ(panel->BorderStyle(), 1);
    panel->ReadProperties({});
    EXPECT_EQ(panel->Appearance(), 0);
    EXPECT_EQ(panel->BorderStyle(), 0);
}

// Appearance and BorderStyle are written although they still hold a new panel's 1. Left out, they
// would be read back as 0. The order of the names is checked too.
TEST_F(LayoutFrameTest, PropertiesSurviveWritingAndReading) {
    panel->setKeyPreview(true);
    panel->setBackColor(platform::gui::colorValue(1, 2, 3));
    PropertyBag saved;
    panel->WriteProperties(saved);
    EXPECT_EQ(saved.names(), (std::vector<QString>{"Appearance", "BorderStyle", "BackColor", "KeyPreview"}));

    ZbscrollPanel restored;
    restored.ReadProperties(saved);
    EXPECT_TRUE(restored.KeyPreview());
    EXPECT_EQ(restored.BackColor(), platform::gui::colorValue(1, 2, 3));
    EXPECT_EQ(restored.Appearance(), 1);
}

// The three picTile elements count as one entry, so with lblOther the list has 2. Listing leaves
// out the prefix only as "Zb_" is spelt, so zb_lower appears; adopting or adding refuses it in any
// case, with code 14.
TEST_F(LayoutFrameTest, UserControlsListEachNameOnceAndLeaveOutTheReservedPrefix) {
    platform::gui::ControlArray<QLabel> picTile(
        "picTile", [](QWidget* container, const QLabel&) { return new QLabel(container); });
    picTile.Place(0, new QLabel(panel));
    picTile.Load(1);
    picTile.Load(2);
    label("lblOther", panel);
    label("Zb_hostPart", panel);
    QLabel* lowerPrefix = label("zb_lower", host.get());

    EXPECT_EQ(panel->UserControls().size(), 2);
    EXPECT_EQ(panel->UserControlNames(), "picTile lblOther");

    // Until now the label belonged to the host and was not counted. Its new parent puts it last
    // among the children, hence its place in the names.
    lowerPrefix->setParent(panel);
    EXPECT_EQ(panel->UserControlNames(), "picTile lblOther zb_lower");
    EXPECT_EQ(raised([&] { panel->AdoptControl(lowerPrefix); }).number(), controlErrorNumber(14));
    EXPECT_TRUE(ZbscrollPanel().UserControls().isEmpty());
    EXPECT_EQ(ZbscrollPanel().UserControlNames(), "");
}

// Class names and control names are compared without regard to case: "vb.label" is found, and
// "LBLOTHER" clashes with lblOther.
TEST_F(LayoutFrameTest, AddAndRemoveControlRefuseWhatTheyMayNotDo) {
    label("lblOther", panel);
    EXPECT_EQ(raised([&] { panel->AddControl("VB.Label", "ZB_new"); }).number(), controlErrorNumber(14));
    EXPECT_EQ(raised([&] { panel->AddControl("VB.NoSuchThing", "lblNew"); }).number(), 711);
    EXPECT_EQ(raised([&] { panel->AddControl("VB.Label", "LBLOTHER"); }).number(), 727);

    panel->AddControl("vb.label", "lblAdded");
    EXPECT_EQ(panel->UserControlNames(), "lblOther lblAdded");

    // lblOther was put in the panel directly, not through AddControl, so it counts as a
    // design-time control and may not be removed.
    const RunTimeError refused = raised([&] { panel->RemoveControl("LBLOTHER"); });
    EXPECT_EQ(refused.number(), controlErrorNumber(15));
    EXPECT_EQ(refused.description(), "You cannot use the RemoveControl method on controls added at Design time.");
    panel->RemoveControl("lbladded");
    EXPECT_EQ(panel->UserControlNames(), "lblOther");
    EXPECT_EQ(raised([&] { panel->RemoveControl("lblAdded"); }).number(), 730);
}

// Each part is read as a number, so leading zeros go, and a missing revision becomes 0: "02.01"
// gives "2.1.0".
TEST_F(LayoutFrameTest, VersionJoinsMajorMinorAndRevision) {
    // The version belongs to the application object, so it is put back for the tests that run
    // later.
    const QString before = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion("2.1.35");
    EXPECT_EQ(panel->Version(), "2.1.35");
    QCoreApplication::setApplicationVersion("02.01");
    EXPECT_EQ(panel->Version(), "2.1.0");
    QCoreApplication::setApplicationVersion(before);
}

// Handlers run in the order they were connected and share one variable: the first sees 65 and
// shift 1 and sets the key code to 0, which the second then sees. KeyPress still brings 'A', so
// clearing the code does not suppress the character here.
TEST_F(LayoutFrameTest, KeyEventsHandTheirArgumentsByReference) {
    std::vector<int> seen;
    QObject::connect(panel, &ZblayoutFrame::KeyDown, [&](int16_t& keyCode, int16_t& shift) {
        seen.push_back(keyCode);
        seen.push_back(shift);
        keyCode = 0;
    });
    QObject::connect(panel, &ZblayoutFrame::KeyDown, [&](int16_t& keyCode, int16_t&) { seen.push_back(keyCode); });
    QObject::connect(panel, &ZblayoutFrame::KeyPress, [&](int16_t& keyAscii) { seen.push_back(keyAscii); });
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::ShiftModifier, QStringLiteral("A"));
    QApplication::sendEvent(panel, &press);
    EXPECT_EQ(seen, (std::vector<int>{65, 1, 0, 'A'}));
}

// The frame must raise the key first and still let Escape reach the dialog. The A before it shows
// that an ordinary key leaves the dialog open.
TEST_F(LayoutFrameTest, EscapeIsRaisedAndThenCancelsTheDialogHoldingTheFrame) {
    QDialog dialog;
    auto* frame = new ZbscrollPanel(&dialog);
    std::vector<int> seen;
    QObject::connect(frame, &ZblayoutFrame::KeyDown, [&](int16_t& keyCode, int16_t&) { seen.push_back(keyCode); });
    dialog.show();
    QTest::keyClick(frame, Qt::Key_A);
    EXPECT_TRUE(dialog.isVisible());
    QTest::keyClick(frame, Qt::Key_Escape);
    EXPECT_EQ(seen, (std::vector<int>{65, 27}));
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

// Positions are pixels times 15, so (10, 20) arrives as 150 and 300, and the left button as 1.
// Press and release together give one Click.
TEST_F(LayoutFrameTest, MouseEventsGiveTwipsAndAClick) {
    std::vector<float> down;
    int clicks = 0;
    QObject::connect(panel, &ZblayoutFrame::MouseDown, [&](int16_t button, int16_t, float x, float y) {
        down = {static_cast<float>(button), x, y};
    });
    QObject::connect(panel, &ZblayoutFrame::Click, [&] { ++clicks; });
    host->show();
    QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(10, 20));
    EXPECT_EQ(down, (std::vector<float>{1, 150, 300}));
    EXPECT_EQ(clicks, 1);
}

} // namespace
