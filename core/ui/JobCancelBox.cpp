#include "core/ui/JobCancelBox.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

namespace {

// The box keeps this far from the right end of the line or the window.
constexpr int CornerMargin = 12;

} // namespace

JobCancelBox::JobCancelBox(QWidget* owner, std::function<void()> cancel)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      cmdCancelJob_(new QPushButton("Cancel", this)) {
    setObjectName("JobCancelBox");
    setAttribute(Qt::WA_ShowWithoutActivating);
    cmdCancelJob_->setObjectName("cmdCancelJob");
    cmdCancelJob_->setToolTip("Stop this work (Esc)");
    auto* layout = new QHBoxLayout(this);
    // Low enough to fit on the status line.
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(cmdCancelJob_);
    connect(cmdCancelJob_, &QPushButton::clicked, this, [cancel = std::move(cancel)] { cancel(); });
}

void JobCancelBox::showBeside(const QWidget* statusLine, const QWidget* window) {
    adjustSize();
    if (statusLine && !statusLine->isVisible())
        statusLine = nullptr;
    if (statusLine)
        window = statusLine->window();
    if (window && window->isVisible()) {
        const QRect line = statusLine ? QRect(statusLine->mapToGlobal(QPoint(0, 0)), statusLine->size()) : QRect();
        // Inside the window's own area, clear of its border.
        const QRect inside(window->mapToGlobal(QPoint(0, 0)), window->size());
        const QScreen* screen = window->screen();
        move(Place(frameSize(), line, inside, screen ? screen->availableGeometry() : inside));
    }
    show();
}

QPoint JobCancelBox::Place(QSize box, const QRect& line, const QRect& window, const QRect& screen) {
    QRect area = window.intersected(screen);
    if (area.isEmpty())
        area = screen;
    QPoint place =
        line.isEmpty()
            ? QPoint(window.right() + 1 - CornerMargin - box.width(), window.bottom() + 1 - CornerMargin - box.height())
            : QPoint(line.right() + 1 - CornerMargin - box.width(), line.top() + (line.height() - box.height()) / 2);
    // Inside the area, its top left corner first when the box is larger.
    place.setX(std::max(area.left(), std::min(place.x(), area.right() + 1 - box.width())));
    place.setY(std::max(area.top(), std::min(place.y(), area.bottom() + 1 - box.height())));
    return place;
}
