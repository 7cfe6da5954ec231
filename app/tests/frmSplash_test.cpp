/*
 * Tests the splash form in its two uses, as start-up splash and as About box, and the small
 * picture window. Two tests reach the splash through the main window, by a hook run during its
 * Show or by the Help menu; the others make the form directly, one of them driving its fades with
 * a stepped clock. Closing hides the form and leaves its deletion to a posted event, so the tests
 * check that it is hidden, then run the deferred deletes and check that it is gone.
 */
#include "WondraFixture.h"
#include "app/HelpMenu.h"
#include "app/frmImageDebug.h"
#include "app/frmSplash.h"
#include "platform/gui/Picture.h"
#include "testsupport/NamedControl.h"
#include "widgets/Zbtransition.h"
#include <QMenu>

#include <QLabel>
#include <QPushButton>
#include <QTest>

using testsupport::named;
using testsupport::namedArray;

namespace {

// Time that passes only in the animation's pauses; each pause runs a look.
struct SteppedClock : transition::AnimationClock {
    // Moves only in pauseMs, so a fade of 2000 ms runs to its end inside one call, without
    // waiting.
    int64_t now = 0;
    std::function<void()> onPause;
    int64_t nowMs() override { return now; }
    void pauseMs(int ms) override {
        now += ms;
        // No look is set until a test assigns one, and calling an empty std::function throws.
        if (onPause)
            onPause();
    }
};

// deleteLater only posts an event, which no event loop takes up here, so it is sent by hand.
void runDeferredDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

} // namespace

TEST_F(WondraTest, TheStartUpSplashHasNoCloseButtonAndIsGoneWhenTheWindowShows) {
    auto window = make();
    bool seen = false;
    // Runs inside Show. A failed ASSERT here leaves only the lambda, so seen stays false and the
    // check after Show fails too.
    grid().onInitialize = [&] {
        const auto splashes = window->findChildren<frmSplash*>();
        ASSERT_EQ(splashes.size(), 1);
        const frmSplash& splash = *splashes.front();
        seen = true;
        EXPECT_TRUE(splash.isVisible());
        EXPECT_TRUE(named<QPushButton>(splash, "cmdClose")->isHidden());
        EXPECT_EQ(named<QLabel>(splash, "lblVersion")->text(), QStringLiteral("Tesselo™ 1.0.0"));
    };
    ASSERT_TRUE(window->Show());
    EXPECT_TRUE(seen);
    for (frmSplash* splash : window->findChildren<frmSplash*>())
        EXPECT_FALSE(splash->isVisible());
    runDeferredDeletes();
    EXPECT_TRUE(window->findChildren<frmSplash*>().isEmpty());
}

// At 15 twips a pixel the form is 480 x 319 on 1024 x 768: left (1024 - 480) / 2 = 272, top (768 -
// 319) / 2 = 224 with the half dropped.
TEST_F(WondraTest, TheAboutBoxIsTheCentredSplashWithCloseWhichEnterPresses) {
    auto window = started();
    const HelpMenu& help = testsupport::control<HelpMenu>(*window, "helpMenu");
    namedAction(*window, "mnuHelpAbout")->trigger();
    // Turns null when the form is deleted, which tells hidden from gone further down.
    QPointer<frmSplash> about = help.AboutBox();
    ASSERT_TRUE(about);
    EXPECT_TRUE(about->isVisible());
    EXPECT_TRUE(about->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(about->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // 7200 x 4785 twips centred on 15360 x 11520.
    EXPECT_EQ(about->geometry(), QRect(272, 224, 480, 319));
    EXPECT_EQ(named<QLabel>(*about, "lblVersion")->text(), QStringLiteral("Tesselo™ 1.0.0"));
    EXPECT_FALSE(named<QLabel>(*about, "lblNotice")->text().isEmpty());
    EXPECT_TRUE(named<QPushButton>(*about, "cmdClose")->isVisible());
    EXPECT_EQ(named<QPushButton>(*about, "cmdClose")->text(), QStringLiteral("&Close"));

    // The one About box comes forward again.
    namedAction(*window, "mnuHelpAbout")->trigger();
    EXPECT_EQ(help.AboutBox(), about.data());

    // Escape leaves the box open; Return, sent to the form and not to the button, closes it.
    QTest::keyClick(about.data(), Qt::Key_Escape);
    EXPECT_TRUE(about->isVisible());
    QTest::keyClick(about.data(), Qt::Key_Return);
    ASSERT_TRUE(about);
    EXPECT_FALSE(about->isVisible());
    runDeferredDeletes();
    EXPECT_FALSE(about);
}

TEST(frmSplash, FadesInBeforeItsTextsAndOutBeforeItGoes) {
    auto clock = std::make_shared<SteppedClock>();
    QPointer<frmSplash> splash = new frmSplash(SplashUse::StartUp, {2000, clock});
    std::vector<QString> textsWhileFading;
    // The whole fade runs within one call, so its pauses are the only place to look at the form
    // midway.
    clock->onPause = [&] { textsWhileFading.push_back(named<QLabel>(*splash, "lblVersion")->text()); };
    splash->Show();
    EXPECT_EQ(named<Zbtransition>(*splash, "Zbtransition1")->Transition(), 2); // a blend
    EXPECT_EQ(named<Zbtransition>(*splash, "Zbtransition1")->Direction(), 0);
    EXPECT_GE(clock->now, 2000);
    ASSERT_FALSE(textsWhileFading.empty());
    EXPECT_EQ(textsWhileFading.back(), QString()); // the picture alone fades in
    EXPECT_FALSE(named<QLabel>(*splash, "lblVersion")->text().isEmpty());
    EXPECT_TRUE(splash->isVisible());

    const int64_t closing = clock->now;
    bool visibleWhileFading = true;
    clock->onPause = [&] { visibleWhileFading = visibleWhileFading && splash->isVisible(); };
    splash->FadeOutAndUnload();
    EXPECT_GE(clock->now - closing, 2000);
    EXPECT_TRUE(visibleWhileFading);
    EXPECT_FALSE(splash->isVisible());
    // A second fade would bring the time since closing to at least 4000 ms.
    splash->FadeOutAndUnload(); // once
    EXPECT_LT(clock->now - closing, 4000);
    runDeferredDeletes();
    EXPECT_FALSE(splash);
}

TEST(frmSplash, AFailingStepStillShowsTheWindowWithTheOtherSteps) {
    // A fade time the transition refuses: the fade-in step fails.
    QPointer<frmSplash> splash = new frmSplash(SplashUse::AboutBox, {-1, nullptr});
    // The refused fade must not keep the other steps from running: visibility, button and text are
    // each checked.
    splash->Show();
    EXPECT_TRUE(splash->isVisible());
    EXPECT_TRUE(named<QPushButton>(*splash, "cmdClose")->isVisible());
    EXPECT_EQ(named<QLabel>(*splash, "lblVersion")->text(), QStringLiteral("Tesselo™ 1.0.0"));
    named<QPushButton>(*splash, "cmdClose")->click();
    EXPECT_FALSE(splash->isVisible());
    runDeferredDeletes();
    EXPECT_FALSE(splash);
}

TEST(frmImageDebug, ShowsThePictureAtItsSizeInTheCorner) {
    frmImageDebug debug;
    EXPECT_EQ(debug.windowTitle(), QStringLiteral("Form1"));
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    debug.DebugImage(platform::gui::Picture(image));
    EXPECT_EQ(named<QLabel>(debug, "Picture1")->geometry(), QRect(0, 0, 30, 20));
    EXPECT_EQ(named<QLabel>(debug, "Picture1")->pixmap().toImage().pixelColor(5, 5), QColor(Qt::red));
}
