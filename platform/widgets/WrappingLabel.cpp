/*
 * Measures and paints a label through one routine, so the height promised to the layout and the
 * lines drawn come from the same line breaking. heightForWidth runs it without a painter and
 * paintEvent with one, both giving it the width inside the contents margins.
 */
#include "platform/widgets/WrappingLabel.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>
#include <cmath>

WrappingLabel::WrappingLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    // The label's size policy then asks for a height for each width.
    setWordWrap(true);
}

double WrappingLabel::layOut(int width, QPainter* painter) const {
    QTextOption option(alignment());
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    const QPointF origin = contentsRect().topLeft();
    double height = 0;
    for (const QString& paragraph : text().split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, font());
        layout.setTextOption(option);
        layout.beginLayout();
        // (An empty paragraph makes one empty line, as a blank line shows.)
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            line.setPosition(QPointF(0, height));
            height += line.height();
        }
        layout.endLayout();
        if (painter)
            layout.draw(painter, origin);
    }
    return height;
}

int WrappingLabel::heightForWidth(int width) const {
    const QMargins margins = contentsMargins();
    // Margins wider than the label must not give a negative line width: width 4 with margins of 3
    // and 3 gives 1, not -2.
    const int inner = std::max(width - margins.left() - margins.right(), 1);
    // Line heights may be fractional; 26.4 must ask for 27 pixels, or the last line would be
    // clipped.
    return static_cast<int>(std::ceil(layOut(inner, nullptr))) + margins.top() + margins.bottom();
}

QSize WrappingLabel::minimumSizeHint() const {
    const QMargins margins = contentsMargins();
    const QFontMetrics metrics(font());
    return {metrics.maxWidth() + margins.left() + margins.right(), metrics.height() + margins.top() + margins.bottom()};
}

void WrappingLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    layOut(contentsRect().width(), &painter);
}
