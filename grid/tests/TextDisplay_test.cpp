/*
 * Tests of a widget that draws text on its own image and masks away all but the letters. The
 * letters are red, the image's background is cyan and the host behind is green, so each pixel
 * tells which of the three it came from. setText() is what builds the image, size and mask from
 * the font and colours in force, so these are set first. The remaining test follows mouse and key
 * input to the widget's signals, and through the mask to the host.
 */
#include "grid/TextDisplay.h"

#include "grid/model/tests/GridColours.h"
#include "grid/tests/StampDialogTestSupport.h"
#include "platform/gui/ColorValue.h"
#include "platform/gui/Screen.h"

#include <QFontMetricsF>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

using namespace gridcolors;

namespace {

// Red is the low byte, so this is red 0, green 255, blue 255: the qRgb(0, 255, 255) that the tests
// look for as background.
constexpr int32_t Cyan = 0xFFFF00; // its contrast colour

// The host owns the display and must be declared first, since the display's initialiser takes its
// address. The display is made before the host is shown and so appears along with it.
class TextDisplayTest : public testing::Test {
protected:
    void SetUp() override {
        platform::gui::setTwipsPerPixel(15);
        host.resize(600, 300);
        host.setAutoFillBackground(true);
        QPalette green = host.palette();
        green.setColor(QPalette::Window, platform::gui::toQColor(Green));
        host.setPalette(green);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSizeF(60);
        display->setFont(font);
        display->setForeColor(Red);
        display->setBackColor(Cyan);
        host.show();
    }
    void TearDown() override { platform::gui::setTwipsPerPixel(0); }

    QWidget host;
    TextDisplay* display = new TextDisplay(&host);
};

TEST_F(TextDisplayTest, ShowsOnlyTheLettersOnASurfaceAQuarterWiderThanTheText) {
    display->setText("Ag");
    // Measured on the widget's own image, so that both sides use the same resolution, and with the
    // font really in use, so that no width in pixels is written down here.
    const QFontMetricsF metrics(display->font(), &display->image());
    EXPECT_EQ(display->width(), static_cast<int>(std::nearbyint(1.25 * metrics.horizontalAdvance("Ag"))));
    EXPECT_EQ(display->height(), static_cast<int>(std::nearbyint(metrics.height())));
    EXPECT_EQ(display->image().size(), display->size());

    // What shows through the mask: the letters in red, the host's green
    // everywhere else, and no third colour.
    const QImage shown = host.grab(display->geometry()).toImage().convertToFormat(QImage::Format_RGB32);
    // With letters drawn without smoothing, a pixel is pure red or pure green; a blended edge or a
    // trace of cyan would stop the test. The count afterwards makes sure that the loop did not
    // pass on an image with no letters.
    int letters = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb pixel = shown.pixel(x, y);
            ASSERT_TRUE(pixel == qRgb(255, 0, 0) || pixel == qRgb(0, 255, 0)) << x << "," << y;
            letters += pixel == qRgb(255, 0, 0);
            EXPECT_EQ(pixel == qRgb(255, 0, 0), display->image().pixel(x, y) == qRgb(255, 0, 0));
        }
    EXPECT_GT(letters, 100);
    // The quarter added on the right is see-through.
    EXPECT_EQ(shown.pixel(shown.width() - 1, shown.height() / 2), qRgb(0, 255, 0));
}

TEST_F(TextDisplayTest, FontAndColoursTakeEffectAtTheNextText) {
    display->setText("A");
    const QSize before = display->size();
    QFont larger = display->font();
    larger.setPointSizeF(90);
    display->setFont(larger);
    display->setForeColor(Green);
    // The new font and colour are set, but the old image and size stay until setText() is called,
    // even with the same text.
    EXPECT_EQ(display->size(), before);
    const QPoint letter = firstPixelNot(display->image(), qRgb(0, 255, 255));
    // firstPixelNot gives (-1, -1) when it finds nothing, which must not be used as a pixel
    // position.
    ASSERT_GE(letter.x(), 0);
    EXPECT_EQ(display->image().pixel(letter), qRgb(255, 0, 0));
    display->setText("A");
    EXPECT_GT(display->height(), before.height());
    EXPECT_EQ(display->image().pixel(firstPixelNot(display->image(), qRgb(0, 255, 255))), qRgb(0, 255, 0));

    display->setText("");
    EXPECT_EQ(display->width(), 0);
    // Spaces have a width but no letters to press, so the whole widget has to let the mouse
    // through.
    display->setText("   ");
    EXPECT_GT(display->width(), 0);
    EXPECT_TRUE(display->testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST_F(TextDisplayTest, MouseAndKeyEventsAreRaisedInItsOwnTwipsAndOnlyOverTheLetters) {
    display->move(20, 10);
    display->setText("W");
    struct Raised {
        char kind;
        int16_t button;
        int16_t shift;
        float x;
        float y;
    };
    std::vector<Raised> raised;
    // Makes one slot per event kind. The kind is captured by value because the parameter is gone
    // once the slot runs; the list is captured by reference and outlives the events sent here.
    const auto record = [&](char kind) {
        return [&raised, kind](int16_t& Button, int16_t& Shift, float& X, float& Y) {
            raised.push_back({kind, Button, Shift, X, Y});
        };
    };
    QObject::connect(display, &TextDisplay::MouseDown, record('d'));
    QObject::connect(display, &TextDisplay::MouseMove, record('m'));
    QObject::connect(display, &TextDisplay::MouseUp, record('u'));
    std::vector<std::pair<int16_t, int16_t>> keys;
    QObject::connect(display, &TextDisplay::KeyDown,
                     [&](int16_t& KeyCode, int16_t& Shift) { keys.emplace_back(KeyCode, Shift); });

    const QPoint letter = firstPixelNot(display->image(), qRgb(0, 255, 255));
    QTest::mousePress(display, Qt::RightButton, Qt::ShiftModifier, letter);
    // The point may lie left of the widget, but the button held since the press keeps the events
    // coming to it, with negative coordinates. A letter pixel at x = 4 would report (4 - 30) * 15
    // = -390 twips.
    QTest::mouseMove(display, letter + QPoint(-30, 4));
    QTest::mouseRelease(display, Qt::RightButton, Qt::ShiftModifier, letter + QPoint(-30, 4));
    ASSERT_GE(raised.size(), 3u);
    const Raised& down = raised.front();
    EXPECT_EQ(down.kind, 'd');
    EXPECT_EQ(down.button, 2);
    EXPECT_EQ(down.shift, 1);
    EXPECT_EQ(down.x, letter.x() * 15.0f);
    EXPECT_EQ(down.y, letter.y() * 15.0f);
    // The last event before the release. It is counted from the end because more than one move may
    // have been raised.
    const Raised& move = raised[raised.size() - 2];
    EXPECT_EQ(move.kind, 'm');
    EXPECT_EQ(move.button, 2);
    EXPECT_EQ(move.x, (letter.x() - 30) * 15.0f);
    EXPECT_EQ(move.y, (letter.y() + 4) * 15.0f);
    EXPECT_EQ(raised.back().kind, 'u');
    EXPECT_EQ(raised.back().button, 2);

    // A see-through pixel belongs to what lies below.
    const QPoint clear(display->width() - 1, 0);
    ASSERT_EQ(display->image().pixel(clear), qRgb(0, 255, 255));
    EXPECT_EQ(host.childAt(display->pos() + clear), nullptr);
    EXPECT_EQ(host.childAt(display->pos() + letter), display);

    // QTest presses the modifier key first, so two KeyDown events are expected, both with the Ctrl
    // state set.
    QTest::keyClick(display, Qt::Key_Up, Qt::ControlModifier);
    const std::vector<std::pair<int16_t, int16_t>> expected{{17, 2}, {38, 2}}; // Ctrl itself, then the arrow
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(display->pos(), QPoint(20, 10)); // it never moves itself
}

} // namespace
