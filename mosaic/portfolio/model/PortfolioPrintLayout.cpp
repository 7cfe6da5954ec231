#include "mosaic/portfolio/model/PortfolioPrintLayout.h"

namespace portfolio {

namespace {

const double Margin = Millimetres(20);
const double Gap = Millimetres(20);
const double Reserve = Millimetres(5);

// The text without its last UTF-8 character.
std::string withoutLastCharacter(std::string text) {
    while (!text.empty()) {
        const auto last = static_cast<unsigned char>(text.back());
        text.pop_back();
        if ((last & 0xC0) != 0x80)
            break;
    }
    return text;
}

} // namespace

std::vector<PrintedPage> LayoutPrintedPages(const std::vector<QSizeF>& cells, double printableWidth,
                                            double printableHeight, const std::string& portfolioName) {
    std::vector<PrintedPage> pages;
    double x = Margin;
    double y = Margin;
    bool newPage = true;
    for (size_t item = 0; item < cells.size(); ++item) {
        if (newPage) {
            newPage = false;
            const int number = static_cast<int>(pages.size()) + 1;
            pages.push_back({number, portfolioName + " - Page " + std::to_string(number) + ".", {}});
        }
        pages.back().items.push_back({item, QPointF(x, y)});
        const QSizeF& cell = cells[item];
        x += cell.width() + Gap;
        if (static_cast<float>(printableWidth) < static_cast<float>(x + cell.width() + Reserve)) {
            x = Margin;
            y += cell.height() + Gap;
            if (static_cast<float>(printableHeight) < static_cast<float>(y + cell.height() + Reserve)) {
                y = Margin;
                newPage = true;
            }
        }
    }
    return pages;
}

QPointF HeaderPlace() { return QPointF(Margin, Millimetres(5)); }

QPointF CreditLinePlace(double printableHeight, double textHeightAg) {
    return QPointF(Margin, printableHeight - Millimetres(10) - textHeightAg);
}

double CaptionWidthLimit(const QSizeF& firstCell) { return firstCell.width() + Margin / 2; }

std::string FitPrintedCaption(const std::string& caption, double limit,
                              const std::function<double(const std::string&)>& width) {
    std::string kept = caption;
    std::string printed = caption;
    while (width(printed) > limit && !kept.empty()) {
        kept = withoutLastCharacter(kept);
        printed = kept + "...";
    }
    return printed;
}

QPointF CaptionPlace(QPointF place, const QSizeF& cell, double textWidth) {
    return QPointF(place.x() + cell.width() / 2 - textWidth / 2, place.y() + cell.height() + Millimetres(2));
}

} // namespace portfolio
