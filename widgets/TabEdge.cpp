/*
 * Paints small tab edge images from tables of letters, one letter per pixel and one string per
 * row. Image picks the table for a key, draw turns its letters into colours through colourOf, and
 * the right corners are made by mirroring the left ones, so a change to a left table alters both
 * corners.
 */
#include "widgets/TabEdge.h"

#include <span>

namespace widgets::TabEdge {

namespace {

// Left corner pieces, top row first; the right corners are their mirror
// images. The front look has an orange top edge, the back look a dark
// blue-grey one.
constexpr std::string_view frontLeft[] = {
    "WWWab", "Wabcd", "abddd", "acddd", "beeee",
};
constexpr std::string_view backLeft[] = {
    "WWWWWW", "WWWghk", "Wghkgg", "ghgggg", "gkgggg", "hmmmmm",
};
// Four rows, which must agree with MiddleHeightPixels.
constexpr std::string_view frontMiddle[] = {"cccccccc", "dddddddd", "dddddddd", "dddddddd"};
constexpr std::string_view backMiddle[] = {"kkkkkkkk", "gggggggg", "gggggggg", "gggggggg"};

QRgb colourOf(char letter, QRgb background) {
    switch (letter) {
    case 'a': return 0xFFFFD8AE;
    case 'b': return 0xFFF6A148;
    case 'c': return 0xFFE68B2C;
    case 'd': return 0xFFFFC73C;
    case 'e': return 0xFFFCFCFE; // the front fill
    case 'g': return 0xFFD9D6D0;
    case 'h': return 0xFF827E76;
    case 'k': return 0xFF24465A;
    case 'm': return 0xFFEBE8E2; // the back fill
    // W has no case of its own and lands here, as would a mistyped letter.
    default: return background;
    }
}

// The first row sets the width, so there must be at least one row and no later row may be shorter.
QImage draw(std::span<const std::string_view> rows, QRgb background) {
    QImage image(static_cast<int>(rows.front().size()), static_cast<int>(rows.size()), QImage::Format_RGB32);
    int y = 0;
    for (std::string_view row : rows) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, colourOf(row[static_cast<size_t>(x)], background));
        ++y;
    }
    return image;
}

// Flips left and right only: the row "WWWab" becomes "baWWW".
QImage leftToRight(const QImage& image) { return image.mirrored(true, false); }

} // namespace

QImage Image(std::string_view key, QRgb background) {
    if (key == "fl")
        return draw(frontLeft, background);
    if (key == "fm")
        return draw(frontMiddle, background);
    if (key == "fr")
        return leftToRight(draw(frontLeft, background));
    if (key == "bl")
        return draw(backLeft, background);
    if (key == "bm")
        return draw(backMiddle, background);
    if (key == "br")
        return leftToRight(draw(backLeft, background));
    return {};
}

} // namespace widgets::TabEdge
