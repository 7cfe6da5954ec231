/*
 * Animates a form by changing its mask and opacity while a child widget covers it with a still
 * picture of itself. Play saves the form's own mask and opacity, alternates between the clock's
 * pause and a frame from FrameAt, and puts both back at the end. Progress comes from elapsed time,
 * not from a frame count, so slow drawing means fewer frames.
 */
#include "widgets/ZbtransitionPlayer.h"

#include "widgets/ZbtransitionFrames.h"

#include <QLayout>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

namespace transition {

namespace {

constexpr int FrameIntervalMs = 15;

// Draws the picture of the form, shifted by the frame's offset, over the
// whole form.
class FramePicture : public QWidget {
public:
    FramePicture(const QPixmap& picture, QWidget* form) : QWidget(form), picture_(picture) {
        setObjectName(QLatin1String(FrameName));
        setAttribute(Qt::WA_OpaquePaintEvent);
        setGeometry(form->rect());
    }

    void setOffset(QPoint offset) {
        if (offset != offset_) {
            offset_ = offset;
            update();
        }
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // A shifted picture leaves part of the widget bare; this fill covers it.
        painter.fillRect(rect(), palette().window());
        painter.drawPixmap(offset_, picture_);
    }

private:
    QPixmap picture_;
    QPoint offset_;
};

void showOrHideAtOnce(QWidget* form, bool show) {
    if (show) {
        form->show();
        form->activateWindow();
    } else {
        form->hide();
    }
}

} // namespace

void Play(QWidget* form, uint32_t flags, int timeMs, AnimationClock& clock) {
    if (!form)
        return;
    const bool show = !(flags & Hide);
    // The picture's name doubles as the mark of a running animation, since a timer handled during
    // a pause can call Play again for the same form.
    const bool running = form->findChild<QWidget*>(QLatin1String(FrameName), Qt::FindDirectChildrenOnly);
    if (timeMs <= 0 || form->isVisible() == show || running) {
        showOrHideAtOnce(form, show);
        return;
    }

    QPointer<QWidget> guard(form);
    const QRegion ownMask = form->mask();
    const qreal ownOpacity = form->windowOpacity();
    if (show) {
        // Shown unseen first, so that the picture is taken at the form's
        // real size and layout.
        form->setWindowOpacity(0.0);
        showOrHideAtOnce(form, true);
    } else if (QLayout* layout = form->layout()) {
        layout->activate();
    }
    QPointer<FramePicture> picture = new FramePicture(form->grab(), form);
    picture->show();
    picture->raise();

    auto applyFrame = [&](const Frame& frame) {
        QRegion seen(frame.visible);
        if (!ownMask.isEmpty())
            seen &= ownMask;
        // An empty region would mean "no mask", that is the whole form.
        if (seen.isEmpty()) {
            form->setWindowOpacity(0.0);
        } else {
            form->setMask(seen);
            form->setWindowOpacity(ownOpacity * frame.opacity);
        }
        if (picture)
            picture->setOffset(frame.contentOffset);
    };

    const int64_t start = clock.nowMs();
    applyFrame(FrameAt(flags, form->size(), 0.0));
    for (;;) {
        clock.pauseMs(FrameIntervalMs);
        // The form can be deleted during the pause. Its child picture goes with it, so there is
        // nothing left to restore.
        if (!guard)
            return;
        // With timeMs 200, 50 ms gives 0.25; a late frame at 210 ms gives 1.05, which FrameAt
        // clamps to 1 before the loop ends.
        const double progress = static_cast<double>(clock.nowMs() - start) / timeMs;
        applyFrame(FrameAt(flags, form->size(), progress));
        if (progress >= 1.0)
            break;
    }

    // Hiding comes before the mask and opacity are restored, or the whole form would flash up
    // again.
    if (!show)
        form->hide();
    delete picture.data();
    if (ownMask.isEmpty())
        form->clearMask();
    else
        form->setMask(ownMask);
    form->setWindowOpacity(ownOpacity);
}

} // namespace transition
