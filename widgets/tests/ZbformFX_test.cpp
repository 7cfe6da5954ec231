/*
 * Exercises the form effects in three settings: the number tables on their own, an effect on a
 * shown form, and an effect with no form. The fixture builds form and effect anew for each test,
 * so flags set by one test do not reach the next. Results are read back through Qt's window flags,
 * visibility and activation, or from the methods' own answers.
 */
#include "widgets/ZbformFX.h"

#include "platform/RunTimeError.h"

#include "testsupport/GiveUp.h"
#include "testsupport/RunTimeErrors.h"
#include <QApplication>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

TEST(FormFXTables, ModesAndPositionsOutsideTheTablesRaise381) {
    EXPECT_EQ(formfx::FlashModeOf(0), formfx::FlashMode::UntilForeground);
    EXPECT_EQ(formfx::FlashModeOf(1), formfx::FlashMode::TenTimes);
    EXPECT_EQ(formfx::FlashModeOf(2), formfx::FlashMode::Stop);
    EXPECT_EQ(formfx::ZOrderOf(0), formfx::ZOrder::Bottom);
    EXPECT_EQ(formfx::ZOrderOf(1), formfx::ZOrder::NotTopmost);
    EXPECT_EQ(formfx::ZOrderOf(2), formfx::ZOrder::Top);
    EXPECT_EQ(formfx::ZOrderOf(3), formfx::ZOrder::Topmost);
    // One value on either side of each table: modes run from 0 to 2, positions from 0 to 3.
    for (int32_t bad : {-1, 3})
        EXPECT_EQ(testsupport::errorNumberOf([&] { formfx::FlashModeOf(bad); }), 381) << bad;
    for (int32_t bad : {-1, 4})
        EXPECT_EQ(testsupport::errorNumberOf([&] { formfx::ZOrderOf(bad); }), 381) << bad;
}

struct FormFX : testing::Test {
    FormFX() {
        form.resize(200, 100);
        form.show();
    }
    QWidget form;
    ZbformFX* effect = new ZbformFX(&form);
};

TEST_F(FormFX, ActsOnTheFormAndKeepsItsIconSize) {
    // The plain frame stands between effect and form, so Form() has to look past its direct
    // parent.
    auto* frame = new QWidget(&form);
    auto* nested = new ZbformFX(frame);
    EXPECT_EQ(nested->Form(), &form);
    nested->resize(100, 10);
    EXPECT_EQ(nested->size(), QSize(28, 28));
}

TEST_F(FormFX, TopmostComesAndGoesWithoutHidingTheForm) {
    EXPECT_TRUE(effect->PositionForm(3));
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Qt hides a window when its flags are changed, so a shown form has to be shown again after
    // each change.
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(effect->PositionForm(1));
    EXPECT_FALSE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(effect->PositionForm(0));
    EXPECT_TRUE(effect->PositionForm(2));
    EXPECT_EQ(testsupport::errorNumberOf([&] { effect->PositionForm(4); }), 381);
}

TEST_F(FormFX, FlashingAnswersTrueForEveryModeOfTheTable) {
    for (int32_t mode : {0, 1, 2})
        EXPECT_TRUE(effect->FlashForm(mode)) << mode;
    EXPECT_EQ(testsupport::errorNumberOf([&] { effect->FlashForm(-1); }), 381);
}

TEST_F(FormFX, ForegroundFollowsActivation) {
    QWidget other;
    other.show();
    ZbformFX otherEffect(&other);

    EXPECT_TRUE(effect->MakeForegroundForm());
    // Activation arrives later from the window system, so it is waited for; without it the two
    // checks below would mean nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form, testsupport::GiveUpMs));
    EXPECT_TRUE(effect->IsForegroundForm());
    EXPECT_FALSE(otherEffect.IsForegroundForm());

    EXPECT_TRUE(otherEffect.MakeActiveForm());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other, testsupport::GiveUpMs));
    EXPECT_TRUE(otherEffect.IsForegroundForm());
    EXPECT_FALSE(effect->IsForegroundForm());
}

TEST(FormFXAlone, OnNoFormNothingHappens) {
    ZbformFX effect;
    EXPECT_EQ(effect.Form(), nullptr);
    EXPECT_TRUE(effect.FlashForm(0));
    // Without a form the actions still answer true; only the foreground question answers false.
    EXPECT_TRUE(effect.PositionForm(3));
    EXPECT_TRUE(effect.MakeForegroundForm());
    EXPECT_FALSE(effect.IsForegroundForm());
}

TEST(FormFXAlone, VersionIsMajorMinorRevision) {
    const QString old = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion(QStringLiteral("2.1.35"));
    EXPECT_EQ(ZbformFX().Version(), "2.1.35");
    // The version belongs to the whole process, so the old one is put back for other tests.
    QCoreApplication::setApplicationVersion(old);
}

} // namespace
