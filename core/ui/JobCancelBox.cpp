#include "core/ui/JobCancelBox.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace {

// The box keeps this far from the window's bottom right corner.
constexpr int CornerMargin = 12;

} // namespace

JobCancelBox::JobCancelBox(std::function<void()> cancel)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      cmdCancelJob_(new QPushButton("Cancel", this)) {
    setObjectName("JobCancelBox");
    setAttribute(Qt::WA_ShowWithoutActivating);
    cmdCancelJob_->setObjectName("cmdCancelJob");
    cmdCancelJob_->setToolTip("Stop this work (Esc)");
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(cmdCancelJob_);
    connect(cmdCancelJob_, &QPushButton::clicked, this, [cancel = std::move(cancel)] { cancel(); });
}

void JobCancelBox::showNear(const QWidget* window) {
    adjustSize();
    if (window) {
        const QRect frame = window->frameGeometry();
        move(frame.right() - width() - CornerMargin, frame.bottom() - height() - CornerMargin);
    }
    show();
}
