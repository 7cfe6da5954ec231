/*
 * Answers unfocused repaints of a line edit from two stored images, one per activation state of
 * the window. Signals and events clear both through forget(), and paintEvent() compares a Look for
 * what neither reports. On a miss QLineEdit paints, and keepPainted() copies the result out of the
 * window's backing store for the next time.
 */
#include "artwork/presentation/CaptionEdit.h"

#include <QBackingStore>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>

CaptionEdit::CaptionEdit(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textChanged, this, &CaptionEdit::forget);
    connect(this, &QLineEdit::cursorPositionChanged, this, &CaptionEdit::forget);
    connect(this, &QLineEdit::selectionChanged, this, &CaptionEdit::forget);
}

CaptionEdit::Look CaptionEdit::look() const {
    return {size(),
            devicePixelRatioF(),
            isEnabled(),
            isReadOnly(),
            hasFrame(),
            static_cast<int>(alignment()),
            static_cast<int>(echoMode()),
            palette().cacheKey(),
            textMargins(),
            placeholderText()};
}

void CaptionEdit::forget() {
    kept_[0] = QImage();
    kept_[1] = QImage();
}

// The listed events leave the images alone; any type not listed drops them, so an unforeseen event
// costs a fresh painting, not a stale picture.
bool CaptionEdit::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::Paint:
    case QEvent::UpdateRequest:
    case QEvent::UpdateLater:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
    case QEvent::WindowBlocked:
    case QEvent::WindowUnblocked:
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
    case QEvent::ActivationChange:
        break;
    default:
        forget();
        break;
    }
    return QLineEdit::event(event);
}

void CaptionEdit::paintEvent(QPaintEvent* event) {
    const Look now = look();
    if (!(keptLook_ == now))
        forget();
    const QImage& kept = kept_[isActiveWindow() ? 1 : 0];
    if (!kept.isNull() && !hasFocus()) {
        QPainter painter(this);
        painter.drawImage(rect(), kept);
        return;
    }
    ++freshPaintings_;
    QLineEdit::paintEvent(event);
    // An image taken with the focus could hold the blinking cursor.
    if (hasFocus())
        return;
    keptLook_ = now;
    keepPainted(*event);
}

void CaptionEdit::keepPainted(const QPaintEvent& event) {
    // After a partial repaint the rest of the surface was not painted by this event.
    if (!event.region().contains(rect()))
        return;
    QBackingStore* store = backingStore();
    QPainter painter(this);
    // Only what went onto the window's own surface is there to be read.
    if (!store || !painter.paintEngine() || painter.paintEngine()->paintDevice() != store->paintDevice() ||
        store->paintDevice()->devType() != QInternal::Image)
        return;
    const auto* surface = static_cast<const QImage*>(store->paintDevice());
    // Surface pixels, not widget ones: at ratio 2, an editor of 100 x 30 at (10, 20) in its window
    // lies at (20, 40), 200 x 60.
    const QRect onSurface = painter.deviceTransform().mapRect(QRectF(rect())).toAlignedRect();
    if (!surface->rect().contains(onSurface))
        return;
    QImage painted = surface->copy(onSurface);
    painted.setDevicePixelRatio(devicePixelRatioF());
    kept_[isActiveWindow() ? 1 : 0] = std::move(painted);
}
