#include "mosaic/portfolio/model/PortfolioPrintLayout.h"

#include <algorithm>

namespace portfolio {

namespace {

const double Margin = Millimetres(20);
const double Gap = Millimetres(20);
const double Reserve = Millimetres(5);

// The offset of the UTF-8 character that holds byte `at` (the text's size
// stays as it is).
size_t characterStart(const std::string& text, size_t at) {
    while (at > 0 && at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
        --at;
    return std::min(at, text.size());
}

// The offset of the character after the one that begins at `at`.
size_t nextCharacter(const std::string& text, size_t at) {
    ++at;
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
        ++at;
    return std::min(at, text.size());
}

// Captions measured at first: this many bytes, doubled while they fit.
constexpr size_t FirstMeasuredBytes = 64;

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
    if (caption.empty())
        return caption;
    // A text is never narrower than its beginning, so the caption is
    // measured from its beginning, a length twice the last until it no
    // longer fits: a caption of millions of characters is never measured
    // whole (too long a text would take long to measure, and its width
    // overflows the font's arithmetic, so that it seems to fit).
    size_t tooLong = caption.size() + 1;
    for (size_t bytes = FirstMeasuredBytes;; bytes *= 2) {
        const size_t end = characterStart(caption, bytes);
        if (width(caption.substr(0, end)) > limit) {
            tooLong = end;
            break;
        }
        if (end == caption.size())
            return caption;
    }
    // The longest beginning that fits with "..." after it, found by halving
    // the lengths between one that fits (none at all) and one that does not:
    // what dropping a character at a time from the end would come to.
    const auto fits = [&](size_t end) { return width(caption.substr(0, end) + "...") <= limit; };
    size_t fitting = 0;
    while (true) {
        size_t middle = characterStart(caption, fitting + (tooLong - fitting) / 2);
        if (middle <= fitting)
            middle = nextCharacter(caption, fitting);
        if (middle >= tooLong)
            break;
        (fits(middle) ? fitting : tooLong) = middle;
    }
    return caption.substr(0, fitting) + "...";
}

QPointF CaptionPlace(QPointF place, const QSizeF& cell, double textWidth) {
    return QPointF(place.x() + cell.width() / 2 - textWidth / 2, place.y() + cell.height() + Millimetres(2));
}

} // namespace portfolio
