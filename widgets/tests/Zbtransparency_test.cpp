/*
 * Checks how four settings (opacity, key colour, use of the key, click-through) become a window's
 * opacity, mask and input flag. The first tests call the pure functions EffectFor, KeyColour and
 * KeyedRegion on plain values and a small image. The later ones place the control on a real form
 * and read the result back from that form. The control's first timer tick divides those scenarios:
 * settings made before it become the ones ResetEffects returns to, so where a test calls
 * firstTick() matters.
 */
#include "widgets/Zbtransparency.h"

#include "testsupport/GiveUp.h"

#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

using namespace transparency;

namespace {

// Magenta reads the same with red and blue swapped, so it cannot show a byte-order mistake; the
// KeyColour test uses 0x332211 for that.
constexpr int32_t Magenta = 0xFF00FF; // red + 65536 blue

TEST(TransparencyEffect, EachSettingGivesItsEffect) {
    const WindowState plain;
    WindowState clickThrough;
    clickThrough.transparentForInput = true;
    struct Case {
        const char* what;
        Properties properties;
        WindowState captured;
        Effect effect;
    };
    // The third value of an Effect is the key colour, and it stays 0 while the key is off, even
    // when a colour is set, as in the half alpha row. With the key on, 128 is ignored and the
    // opacity is 1.0.
    const Case cases[] = {
        {"defaults: opaque alpha", {}, plain, {1.0, false, 0, false}},
        {"half alpha", {128, Magenta, false, false}, plain, {128 / 255.0, false, 0, false}},
        {"colour key ignores the opacity", {128, Magenta, true, false}, plain, {1.0, true, qRgb(255, 0, 255), false}},
        {"click-through", {255, 0, false, true}, plain, {1.0, false, 0, true}},
        {"the form's own click-through stays", {255, 0, false, false}, clickThrough, {1.0, false, 0, true}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EffectFor(c.properties, c.captured), c.effect) << c.what;
}

TEST(TransparencyEffect, KeyColourTakesTheLowThreeBytes) {
    EXPECT_EQ(KeyColour(0x332211), qRgb(0x11, 0x22, 0x33));
    // The top byte 0x80 is dropped, which leaves 0x0F as red and nothing for green or blue.
    EXPECT_EQ(KeyColour(static_cast<int32_t>(0x8000000F)), qRgb(0x0F, 0, 0));
}

TEST(TransparencyEffect, KeyedRegionHoldsThePixelsOfOtherColours) {
    QImage picture(4, 3, QImage::Format_ARGB32);
    picture.fill(Qt::white);
    for (int y = 0; y < 3; ++y)
        picture.setPixel(1, y, qRgb(255, 0, 255));
    const QRegion region = KeyedRegion(picture, qRgb(255, 0, 255));
    // Column 1 is the key, so column 0 and columns 2 to 3 remain, each three rows high.
    EXPECT_EQ(region, QRegion(0, 0, 1, 3) + QRegion(2, 0, 2, 3));
    picture.setPixel(3, 2, qRgb(255, 0, 255));
    // With the bottom right pixel keyed too, row 2 keeps only x = 2 of the right part. An empty
    // symmetric difference means that both regions cover the same pixels, however they are split
    // into rectangles.
    EXPECT_TRUE(
        (KeyedRegion(picture, qRgb(255, 0, 255)) ^ (QRegion(0, 0, 1, 3) + QRegion(2, 0, 2, 2) + QRegion(2, 2, 1, 1)))
            .isEmpty());

    picture.fill(QColor(255, 0, 255));
    EXPECT_TRUE(KeyedRegion(picture, qRgb(255, 0, 255)).isEmpty());
}

// A form whose left half is magenta, with the control on its right half.
struct TransparentForm : testing::Test {
    TransparentForm() {
        form.resize(100, 60);
        form.setAutoFillBackground(true);
        form.setPalette(QPalette(Qt::white));
        auto* magenta = new QWidget(&form);
        magenta->setGeometry(0, 0, 50, 60);
        // A plain child widget paints no background without this, and the left half would show the
        // form's white.
        magenta->setAutoFillBackground(true);
        magenta->setPalette(QPalette(QColor(255, 0, 255)));
        effect->move(60, 10);
    }
    // Waits for the first tick itself (its timer stops there), not for a
    // time span that a loaded machine may not honour.
    void firstTick() {
        // The inactive timer is the sign that the tick has run. The assertions are fatal but end
        // only this helper, not the test that called it.
        auto* timer = effect->findChild<QTimer*>();
        ASSERT_TRUE(timer);
        ASSERT_TRUE(QTest::qWaitFor([timer] { return !timer->isActive(); }, testsupport::GiveUpMs));
    }

    QWidget form;
    // Built after form, which must exist to be its parent, and deleted by form as its child.
    Zbtransparency* effect = new Zbtransparency(&form);
};

TEST_F(TransparentForm, FirstTickAppliesTheDefaultsWhichChangeNothingVisible) {
    EXPECT_EQ(effect->Opacity(), 255);
    EXPECT_EQ(effect->TransparencyColor(), 0);
    EXPECT_FALSE(effect->UseTransparencyColor());
    EXPECT_FALSE(effect->ClickThru());
    form.setWindowOpacity(0.5); // the form's own, before the control acts
    firstTick();
    EXPECT_DOUBLE_EQ(form.windowOpacity(), 1.0);
    EXPECT_TRUE(form.mask().isEmpty());
}

TEST_F(TransparentForm, OpacityColourKeyAndClickThroughAreSetAndReset) {
    firstTick();
    effect->setOpacity(128);
    // The tolerance is between two and three steps of 1/255, so rounding passes but 131 instead of
    // 128 would not.
    EXPECT_NEAR(form.windowOpacity(), 128 / 255.0, 0.01);

    effect->setTransparencyColor(Magenta);
    effect->setUseTransparencyColor(true);
    EXPECT_DOUBLE_EQ(form.windowOpacity(), 1.0);
    const QRegion mask = form.mask();
    EXPECT_FALSE(mask.contains(QPoint(10, 10)));
    // The last magenta pixel: the magenta half covers x from 0 to 49.
    EXPECT_FALSE(mask.contains(QPoint(49, 59)));
    EXPECT_TRUE(mask.contains(QPoint(55, 10)));
    EXPECT_TRUE(mask.contains(QPoint(70, 20))); // the control itself
    EXPECT_TRUE(mask.contains(QPoint(99, 59)));

    effect->setClickThru(true);
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowTransparentForInput));
    effect->setClickThru(false);
    EXPECT_FALSE(form.windowFlags().testFlag(Qt::WindowTransparentForInput));

    // Now all four settings differ from their defaults, so the reset has each of them to undo.
    effect->setClickThru(true);
    effect->ResetEffects();
    EXPECT_EQ(effect->Opacity(), 255);
    EXPECT_EQ(effect->TransparencyColor(), 0);
    EXPECT_FALSE(effect->UseTransparencyColor());
    EXPECT_FALSE(effect->ClickThru());
    EXPECT_DOUBLE_EQ(form.windowOpacity(), 1.0);
    EXPECT_TRUE(form.mask().isEmpty());
    EXPECT_FALSE(form.windowFlags().testFlag(Qt::WindowTransparentForInput));
}

TEST_F(TransparentForm, ResetReturnsToTheSettingsTheControlStartedRunningWith) {
    // As a host's loading code would set them, before the first tick.
    effect->setOpacity(200);
    effect->setClickThru(true);
    // The tick fixes 200 and click-through as the settings to return to; the 10 and false set
    // afterwards are dropped by the reset.
    firstTick();
    effect->setOpacity(10);
    effect->setClickThru(false);
    effect->ResetEffects();
    EXPECT_EQ(effect->Opacity(), 200);
    EXPECT_TRUE(effect->ClickThru());
    EXPECT_NEAR(form.windowOpacity(), 200 / 255.0, 0.01);
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowTransparentForInput));
}

TEST_F(TransparentForm, EffectsBeforeTheFirstTickKeepTheFormsOwnWindowState) {
    // Narrower than the form's 100 pixels, so a mask rebuilt from the whole form would be noticed.
    const QRegion ownMask(QRect(0, 0, 80, 60));
    form.setMask(ownMask);
    form.setWindowFlag(Qt::WindowTransparentForInput, true);
    effect->setOpacity(200); // applied before anything was captured
    EXPECT_EQ(form.mask(), ownMask);
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowTransparentForInput));

    firstTick();
    effect->setUseTransparencyColor(true); // key 0: nothing is black
    EXPECT_EQ(form.mask(), ownMask);
    effect->ResetEffects();
    EXPECT_EQ(form.mask(), ownMask);
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowTransparentForInput));
    EXPECT_NEAR(form.windowOpacity(), 200 / 255.0, 0.01);
}

TEST_F(TransparentForm, ResetBeforeTheFirstTickKeepsTheCurrentSettings) {
    effect->setOpacity(77);
    effect->ResetEffects();
    EXPECT_EQ(effect->Opacity(), 77);
    EXPECT_NEAR(form.windowOpacity(), 77 / 255.0, 0.01);
}

TEST_F(TransparentForm, ReadingAppliesTheSavedSettings) {
    effect->setOpacity(90);
    effect->setTransparencyColor(Magenta);
    effect->setClickThru(true);
    platform::gui::PropertyBag bag;
    effect->WriteProperties(bag);
    EXPECT_EQ(bag.names(), (std::vector<QString>{"Opacity", "TransparencyColor", "UseTransparencyColor", "ClickThru"}));

    QWidget other;
    auto* copy = new Zbtransparency(&other);
    // 300 lies above the 255 limit. The copy keeps its default opacity, and the entries after the
    // bad one are still read.
    bag.WriteProperty("Opacity", 300); // out of range: skipped
    copy->ReadProperties(bag);
    EXPECT_EQ(copy->Opacity(), 255);
    EXPECT_EQ(copy->TransparencyColor(), Magenta);
    EXPECT_TRUE(copy->ClickThru());
    EXPECT_TRUE(other.windowFlags().testFlag(Qt::WindowTransparentForInput));
}

TEST_F(TransparentForm, AFormMadeOnlyOfTheKeyIsLeftOutWhole) {
    form.setPalette(QPalette(QColor(255, 0, 255)));
    // Leaves only key-coloured pixels to show. Qt takes an empty mask as no mask at all, which
    // would show the whole form, so the expected result is opacity 0 instead.
    effect->hide();
    effect->setTransparencyColor(Magenta);
    effect->setUseTransparencyColor(true);
    EXPECT_DOUBLE_EQ(form.windowOpacity(), 0.0);
}

TEST_F(TransparentForm, TheKeyMaskFollowsTheFormsSize) {
    firstTick();
    effect->setTransparencyColor(Magenta);
    effect->setUseTransparencyColor(true);
    form.resize(140, 60);
    // x = 130 lies outside the old width of 100, so only a mask made after the resize can contain
    // it.
    EXPECT_TRUE(QTest::qWaitFor([this] { return form.mask().contains(QPoint(130, 30)); }, testsupport::GiveUpMs));
}

} // namespace
