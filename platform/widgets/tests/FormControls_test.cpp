/*
 * Tests the functions that make a form's controls from a parent, a name, a caption, a place in
 * twips and a look. The fixture sets 15 twips per pixel before each test, so that places become
 * exact pixels, and clears the setting afterwards because it is shared by the program. One test
 * gives each kind of control everything it takes; the others leave settings out and expect Qt's
 * defaults to stand.
 */
#include "platform/widgets/FormControls.h"

#include "platform/gui/Screen.h"

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace platform::gui;

namespace {

class FormControlsTest : public testing::Test {
protected:
    void SetUp() override { setTwipsPerPixel(15); }
    void TearDown() override { setTwipsPerPixel(0); }

    // Parent of the controls made on it, which it deletes, so the tests keep plain pointers.
    QWidget form;
};

} // namespace

TEST_F(FormControlsTest, EveryKindIsNamedCaptionedTippedAndPlacedInTwips) {
    const TwipsRect place{150, 300, 1500, 450};
    const ControlLook look{.toolTip = "Turns it on", .filled = true};
    auto* frame = makeFrame(&form, "frSwirl", "Swirl°", place, look);
    auto* label = makeLabel(&form, "lblSwirl", "Swirl°", place, look);
    auto* check = makeCheckBox(&form, "chkSwirl", "Swirl°", place, look);
    auto* option = makeOption(&form, "optSwirl", "Swirl°", place, look);
    auto* button = makeButton(&form, "cmdSwirl", "Swirl°", place, {.toolTip = "Turns it on"});
    // Captions are UTF-8.
    const QString swirl = QString::fromUtf8("Swirl°");
    // A frame keeps its caption as a title and the others as text, so the captions are read out
    // here for one loop to check.
    const struct {
        QWidget* control;
        QString caption;
        const char* name;
    } made[] = {
        {frame, frame->title(), "frSwirl"},   {label, label->text(), "lblSwirl"},   {check, check->text(), "chkSwirl"},
        {option, option->text(), "optSwirl"}, {button, button->text(), "cmdSwirl"},
    };
    for (const auto& m : made) {
        EXPECT_EQ(m.control->parentWidget(), &form) << m.name;
        EXPECT_EQ(m.control->objectName(), QString::fromLatin1(m.name));
        EXPECT_EQ(m.caption, swirl) << m.name;
        EXPECT_EQ(m.control->toolTip(), QStringLiteral("Turns it on")) << m.name;
        // At 15 twips per pixel, 150, 300, 1500 and 450 become 10, 20, 100 and 30.
        EXPECT_EQ(m.control->geometry(), QRect(10, 20, 100, 30)) << m.name;
        // Buttons have no background look; the others were asked to cover
        // their parent.
        EXPECT_EQ(m.control->autoFillBackground(), m.control != button) << m.name;
    }
}

TEST_F(FormControlsTest, WithoutNameTipOrLookNothingIsSetAndWithoutPlaceQtsPlaceStays) {
    // A bare label under the same parent shows the geometry Qt gives by itself, so the test needs
    // no fixed numbers.
    QLabel reference(&form);
    QLabel* label = makeLabel(&form, nullptr, "Color");
    EXPECT_TRUE(label->objectName().isEmpty());
    EXPECT_TRUE(label->toolTip().isEmpty());
    EXPECT_FALSE(label->autoFillBackground());
    EXPECT_EQ(label->geometry(), reference.geometry());
}

TEST_F(FormControlsTest, AButtonInADialogIsAutoDefaultUnlessTurnedOff) {
    QDialog dialog;
    // Qt makes a push button auto-default when its parent is a dialog, so this holds with nothing
    // set; the next button must override it explicitly.
    EXPECT_TRUE(makeButton(&dialog, "cmdOK", "&OK", {0, 0, 1245, 375})->autoDefault());
    EXPECT_FALSE(makeButton(&dialog, "cmdCancel", "&Cancel", {0, 0, 1245, 375}, {.autoDefault = false})->autoDefault());
    // Outside a dialog Qt's default stays too.
    EXPECT_FALSE(makeButton(&form, "cmdApply", "Apply")->autoDefault());
}
