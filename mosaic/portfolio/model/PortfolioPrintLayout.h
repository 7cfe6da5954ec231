#pragma once

#include <QPointF>
#include <QSizeF>
#include <functional>
#include <string>
#include <vector>

// How the portfolio page prints its items: cells of captioned thumbnails in
// rows, page after page, each page with a header and a credit line. Lengths
// in twips from the top-left corner of the printable area.
namespace portfolio {

// Millimetres in twips.
inline constexpr double TwipsPerMillimetre = 1440.0 / 25.4;
inline double Millimetres(double mm) { return mm * TwipsPerMillimetre; }

struct PrintedItem {
    size_t item = 0; // its index in the list laid out
    QPointF place;   // the picture's top-left corner
};

struct PrintedPage {
    int number = 0; // from 1
    std::string header;
    std::vector<PrintedItem> items;
};

// The pages of items whose cells are the sizes given (an item's MaxWidth x
// MaxHeight), in order, on a printable area of printableWidth x
// printableHeight: the first cell of every page at 20 mm, 20 mm, cells 20 mm
// apart across and down; a row ends when the next cell and 5 mm more would
// pass the right edge, a page when the next row and 5 mm more would pass the
// bottom (single precision). The header is the portfolio's name, " - Page ",
// the number and ".".
std::vector<PrintedPage> LayoutPrintedPages(const std::vector<QSizeF>& cells, double printableWidth,
                                            double printableHeight, const std::string& portfolioName);

// Where the header's and the credit line's text begin: the header's top at
// 20 mm, 5 mm; the credit line's top 10 mm and the height of "Ag" above the
// bottom of the printable area.
QPointF HeaderPlace();
QPointF CreditLinePlace(double printableHeight, double textHeightAg);

// The widest caption printed under a cell: the first cell's width and 10 mm.
double CaptionWidthLimit(const QSizeF& firstCell);

// The caption as printed: whole while it fits the limit, else shortened a
// character at a time with "..." after what is left, until it fits ("..."
// alone when nothing is left). width measures a text in twips.
std::string FitPrintedCaption(const std::string& caption, double limit,
                              const std::function<double(const std::string&)>& width);

// The top-left corner of a caption textWidth wide, centred under the cell
// at place, 2 mm below it.
QPointF CaptionPlace(QPointF place, const QSizeF& cell, double textWidth);

} // namespace portfolio
