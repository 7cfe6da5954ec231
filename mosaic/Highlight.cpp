/*
 * Lets mouse input through and lays its outline again after each size change.
 */
#include "mosaic/Highlight.h"

Highlight::Highlight(QWidget* parent) : QWidget(parent), frame_(this, TileOutline::Style::DashDot) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Highlight::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    frame_.Lay();
}
