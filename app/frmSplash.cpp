/*
 * Builds a frameless window with a picture as its background and takes it through a fade in, a
 * rest and a fade out that ends in its own deletion. Show places the window, fades it in and then
 * fills the two labels. FadeOutAndUnload, reached from the Close button, from a close by the
 * window system or from a caller, fades it out and hands it to deleteLater, so the window has to
 * live on the heap. PrepareFade sets the transition control just before either fade, and
 * unloading_ lets the way out run once.
 */
#include "app/frmSplash.h"

#include "app/ControlNames.h"
#include "app/SplashArtwork.h"
#include "core/services/ProgramSite.h"
#include "core/services/modGlobal.h"
#include "platform/gui/Screen.h"
#include "platform/widgets/GuardedApplication.h"
#include "platform/widgets/TwipsGeometry.h"
#include "widgets/ZbformFX.h"
#include "widgets/Zbtransition.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

using platform::gui::twipsToPixelsX;
using platform::gui::twipsToPixelsY;
using platform::widgets::guardedCommand;

namespace {

constexpr double SplashWidthTwips = 7200;
constexpr double SplashHeightTwips = 4785;

constexpr const char* LegalNotice = "© The Tesselo developers.\nAll rights reserved.";

// A loading step whose failure is passed over.
template <typename Step>
void skippingFailure(Step step) {
    // Passes over what derives from std::exception. A step that throws midway keeps what it had
    // done by then.
    try {
        step();
    } catch (const std::exception&) {
    }
}

// The label has no text yet and so no fitting size; Show calls adjustSize once it has set the
// text.
QLabel* textLabel(QWidget* parent, const char* name, double left, double top) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    QPalette colors = label->palette();
    colors.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(colors);
    platform::gui::moveTwips(*label, left, top);
    return label;
}

} // namespace

frmSplash::frmSplash(SplashUse use, SplashFade fade, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint), use_(use), fadeMs_(fade.timeMs) {
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSizeF(8.25);
    setFont(tahoma);
    platform::gui::resizeTwips(*this, SplashWidthTwips, SplashHeightTwips);
    // The artwork is the window's background, the one thing its animation
    // shows.
    QPalette colors = palette();
    // The artwork is made for the window's size, so the resize above has to come first.
    colors.setBrush(QPalette::Window, QBrush(SplashArtwork(size())));
    setPalette(colors);
    setAutoFillBackground(true);

    lblVersion = textLabel(this, "lblVersion", 4170, 2700);
    lblNotice = textLabel(this, "lblNotice", 4170, 2940);

    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    platform::gui::setGeometryTwips(*cmdClose, {6060, 4230, 1035, 405});
    cmdClose->setDefault(true);
    cmdClose->hide();
    connect(cmdClose, &QPushButton::clicked, this, guardedCommand([this] { FadeOutAndUnload(); }));

    // The effect controls draw nothing at run time.
    Zbtransition1 = new Zbtransition(this, std::move(fade.clock));
    Zbtransition1->hide();
    ZbformFX1 = new ZbformFX(this);
    ZbformFX1->hide();
    NameControls({{Zbtransition1, "Zbtransition1"}, {ZbformFX1, "ZbformFX1"}});
}

void frmSplash::Show() {
    skippingFailure([&] {
        // Half of what the window leaves free: on a screen 15360 twips wide, (15360 - 7200) * 0.5
        // puts the left edge at 4080.
        const double left = (platform::gui::screenWidthTwips() - SplashWidthTwips) * 0.5;
        const double top = (platform::gui::screenHeightTwips() - SplashHeightTwips) * 0.5;
        platform::gui::moveTwips(*this, left, top);
    });
    skippingFailure([&] { ZbformFX1->PositionForm(3); });
    skippingFailure([&] { cmdClose->setVisible(use_ == SplashUse::AboutBox); });
    // The picture fades in alone; the texts come when it is in.
    skippingFailure([&] {
        PrepareFade();
        Zbtransition1->ShowForm();
    });
    skippingFailure([&] {
        lblVersion->setText(QStringLiteral("Tesselo™ ") + QString::fromLatin1(modMain::ProgramVersion));
        lblVersion->adjustSize();
    });
    skippingFailure([&] {
        lblNotice->setText(QString::fromUtf8(LegalNotice));
        lblNotice->adjustSize();
    });
    // Still hidden when the fade step failed before it showed the window.
    if (!isVisible())
        show();
}

void frmSplash::FadeOutAndUnload() {
    if (unloading_)
        return;
    // Set before the fade, so that a second call arriving while it runs returns at once.
    unloading_ = true;
    skippingFailure([&] {
        PrepareFade();
        Zbtransition1->HideForm();
    });
    hide();
    // Not a plain delete: the call can come from the click of cmdClose, a child that would go
    // while its signal is still being handled.
    deleteLater();
}

void frmSplash::PrepareFade() {
    Zbtransition1->setDirection(0);
    Zbtransition1->setTransition(modGlobal::IsNT() ? 2 : 0);
    Zbtransition1->setTime(fadeMs_);
}

void frmSplash::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter painter(this);
    // The two lines run above and below the labels, which start at 2700 and 2940 twips.
    painter.setPen(QPen(QColor(0xC0, 0xC0, 0xC0), 2));
    for (const double y : {2610.0, 3660.0})
        painter.drawLine(twipsToPixelsX(4140), twipsToPixelsY(y), twipsToPixelsX(6940), twipsToPixelsY(y));
}

void frmSplash::closeEvent(QCloseEvent* event) {
    // Closed by the window system: fade out and unload as the Close button
    // does.
    if (!unloading_) {
        // An accepted close would hide the window at once, without the fade.
        event->ignore();
        FadeOutAndUnload();
    }
}
