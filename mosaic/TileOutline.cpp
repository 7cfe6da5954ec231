#include "mosaic/TileOutline.h"

#include "platform/gui/ColorValue.h"

#include <QPainter>

namespace {

constexpr int32_t SystemColorHighlight = static_cast<int32_t>(0x8000000Du);

} // namespace

TileOutline::TileOutline(const QString& name, int32_t color, Style style, QWidget* holder)
    : QWidget(holder), color_(color), style_(style) {
    setObjectName(name);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    Lay();
}

void TileOutline::Lay() {
    if (QWidget* holder = parentWidget())
        setGeometry(holder->contentsRect());
}

void TileOutline::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QPen pen(platform::gui::toQColor(color_), 1);
    switch (style_) {
    case Style::Solid: break;
    case Style::Dotted: pen.setDashPattern({1, 1}); break;
    case Style::DashDot: pen.setStyle(Qt::DashDotLine); break;
    }
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

TileFrame::TileFrame(QWidget* holder, TileOutline::Style topStyle)
    : shpBottom_(new TileOutline("shpBottom", platform::gui::SystemColorWindow, TileOutline::Style::Solid, holder)),
      shpTop_(new TileOutline("shpTop", SystemColorHighlight, topStyle, holder)) {}

void TileFrame::Lay() {
    shpBottom_->Lay();
    shpTop_->Lay();
}

void TileFrame::setVisible(bool visible) {
    shpBottom_->setVisible(visible);
    shpTop_->setVisible(visible);
    shpTop_->raise();
}
