#pragma once

#include "widgets/ZbtransitionClock.h"

#include <QDialog>
#include <cstdint>
#include <memory>

class QLabel;
class QPushButton;
class ZbformFX;
class Zbtransition;

// How the splash fades in and out: over timeMs milliseconds of the clock
// (real time when none is given). Tests fade in no time.
struct SplashFade {
    int32_t timeMs = 2000;
    std::shared_ptr<transition::AnimationClock> clock;
};

// The splash window, which is also the About box: borderless, centred on
// the screen and on top, the artwork with the version and the legal notice
// over it, fading in when shown and out when unloaded. As the About box it
// has a Close button, which Enter presses. It is shown, not asked: it
// answers nothing.
//
//     auto* about = new frmSplash(SplashUse::AboutBox, fade, owner);
//     about->Show();

// The window's two uses.
enum class SplashUse { StartUp, AboutBox };

class frmSplash : public QDialog {
    Q_OBJECT

public:
    explicit frmSplash(SplashUse use, SplashFade fade = {}, QWidget* parent = nullptr);

    // Loads the window and shows it modeless; returns when the fade-in has
    // ended. A step that fails is skipped: the window is shown all the same.
    void Show();
    // Fades the window out, then unloads it (it is deleted once control
    // returns to the event loop); later calls do nothing.
    void FadeOutAndUnload();

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // There is no cancel: Escape does nothing.
    void reject() override {}

private:
    // The fade of the window's transition control: from the centre, a blend.
    void PrepareFade();

    const SplashUse use_;
    int32_t fadeMs_;
    bool unloading_ = false;

    // The form's controls, each named as here (tests find them by name).
    QLabel* lblVersion;
    QLabel* lblNotice;
    QPushButton* cmdClose;
    Zbtransition* Zbtransition1;
    ZbformFX* ZbformFX1;
};
