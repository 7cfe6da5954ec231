// Colour values, twips geometry and event codes that controls hand out.
#include "platform/gui/ColorValue.h"
#include "platform/gui/InputCodes.h"
#include "platform/gui/Screen.h"
#include "platform/widgets/TwipsGeometry.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPalette>
#include <QWidget>
#include <gtest/gtest.h>

using namespace platform::gui;

TEST(ColorValue, RedSitsInTheLowByteAndSystemColoursComeFromThePalette) {
    EXPECT_EQ(toQColor(colorValue(0xFF, 0xFF, 0x80)), QColor(255, 255, 128));
    // Red is the lowest byte and blue the highest, so 0x12, 0x34, 0x56 reads backwards as
    // 0x563412.
    EXPECT_EQ(colorValue(0x12, 0x34, 0x56), 0x563412);
    EXPECT_EQ(toQColor(SystemColorButtonFace), QGuiApplication::palette().color(QPalette::Active, QPalette::Button));
    EXPECT_EQ(toQColor(static_cast<int32_t>(0x80000099u)), QColor(Qt::black));
}

TEST(TwipsGeometry, HorizontalAndVerticalFactorsAtTheWidgetBoundary) {
    setTwipsPerPixel(15);
    QWidget widget;
    setGeometryTwips(widget, {150, 307, 3555, 3600});
    // At 15 twips per pixel, 150 gives 10, 307 gives 20, 3555 gives 237 and 3600 gives 240. The
    // top then reads back as 20 * 15 = 300, not 307.
    EXPECT_EQ(widget.geometry(), QRect(10, 20, 237, 240)); // 20.47 pixels down
    const TwipsRect back = geometryTwips(widget);
    EXPECT_EQ(back.top, 300);
    EXPECT_EQ(back.width, 3555);
    moveTwips(widget, 0, 0);
    resizeTwips(widget, 150, 150);
    EXPECT_EQ(widget.geometry(), QRect(0, 0, 10, 10));
    // The factor is shared by the whole program, so the test's 15 must not stay set for later
    // tests.
    setTwipsPerPixel(0);
}

TEST(InputCodes, KeysAndButtonsAsThePlatformNumbersThem) {
    // The digit 7 appears twice because the keypad modifier changes its code from 55 to 103; a key
    // without a code gives 0.
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        int code;
    } keys[] = {{Qt::Key_Return, {}, 13}, {Qt::Key_Escape, {}, 27}, {Qt::Key_Left, {}, 37},
                {Qt::Key_Down, {}, 40},   {Qt::Key_Q, {}, 81},      {Qt::Key_7, {}, 55},
                {Qt::Key_F1, {}, 112},    {Qt::Key_Delete, {}, 46}, {Qt::Key_7, Qt::KeypadModifier, 103},
                {Qt::Key_Comma, {}, 188}, {Qt::Key_unknown, {}, 0}};
    for (const auto& k : keys)
        EXPECT_EQ(keyCodeOf(QKeyEvent(QEvent::KeyPress, k.key, k.modifiers)), k.code) << k.key;
    // Keys or buttons held together are combined into one number, 5 being the bits 4 and 1.
    EXPECT_EQ(shiftStateOf(Qt::ShiftModifier | Qt::AltModifier), 5);
    EXPECT_EQ(mouseButtonsOf(Qt::LeftButton | Qt::MiddleButton), 5);
    // The character comes from the event's text, so Shift alone, which brings none, gives 0.
    EXPECT_EQ(keyAsciiOf(QKeyEvent(QEvent::KeyPress, Qt::Key_A, {}, "a")), 97);
    EXPECT_EQ(keyAsciiOf(QKeyEvent(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier)), 0);
}
