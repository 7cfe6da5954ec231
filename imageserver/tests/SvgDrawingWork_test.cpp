// SVG drawings that take a few lines to write and hours to draw are refused
// before ImageMagick draws them, with the reason, so a caller that cannot
// stop the call waits for no more than about half a minute; ordinary
// drawings are drawn.
#include "imageserver/tests/LumexaFixture.h"

#include <gtest/gtest.h>

using namespace lumexatest;

namespace {

std::string repeated(const std::string& text, size_t times) {
    std::string out;
    for (size_t i = 0; i < times; ++i)
        out += text;
    return out;
}

// Wraps `inside` in an svg element of the given size, inserting it as it stands, so it must
// already be well-formed markup. The xlink namespace is declared here because the `use` elements
// of reusedParts refer to their parts by xlink:href.
std::string drawing(int width, int height, const std::string& inside) {
    return "<?xml version=\"1.0\"?><svg width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) +
           "\" xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\">" + inside +
           "</svg>";
}

// Parts that each use the one before `uses` times, the first a square.
std::string reusedParts(int levels, size_t uses, int side) {
    std::string parts = "<defs><g id=\"p0\"><rect width=\"" + std::to_string(side) + "\" height=\"" +
                        std::to_string(side) + "\" fill=\"red\"/></g>";
    // The text grows by `uses` elements a level while the squares drawn multiply by `uses`: with 8
    // levels of 10, some 80 `use` elements stand for 10^8 squares. Level k names only level k - 1,
    // so the parts never form a loop.
    for (int level = 1; level <= levels; ++level)
        parts += "<g id=\"p" + std::to_string(level) + "\">" +
                 repeated("<use xlink:href=\"#p" + std::to_string(level - 1) + "\"/>", uses) + "</g>";
    return parts + "</defs><use xlink:href=\"#p" + std::to_string(levels) + "\"/>";
}

} // namespace

TEST(LumexaSvgDrawingWork, DrawingsThatWouldTakeTooLongAreRefusedBeforeTheyAreDrawn) {
    // Points step right by one pixel every 20 and alternate between y = 0 and y = 2000, so x runs
    // from 0 to 1999 and nearly every edge crosses the full height. The closing edge makes 40,000
    // edges from 40,000 points.
    std::string zigzag;
    for (int i = 0; i < 40'000; ++i)
        zigzag += std::to_string(i / 20) + "," + (i % 2 ? "2000 " : "0 ");
    // Each rectangle covers 32 million pixels, so the 50 of them paint 1.6 billion before the wide
    // blur is counted.
    const std::string blurred =
        "<defs><filter id=\"b\"><feGaussianBlur stdDeviation=\"500\"/></filter></defs><g filter=\"url(#b)\">" +
        repeated("<rect width=\"8000\" height=\"4000\" fill=\"red\"/>", 50) + "</g>";
    struct Costly {
        const char* name;
        std::string svg;
        const char* reason;
    };
    const char* const tooLong = "at most about 30 seconds to draw";
    // Each row is costly in its own way: filter, filled area, strokes, edges, reuse. The last is
    // cheap by area, one square of 1x1, and is refused only for its depth, hence its different
    // reason.
    const Costly costly[] = {
        {"50 rectangles of 8000x4000 under a blur", drawing(8000, 4000, blurred), tooLong},
        {"20,000 rectangles as large as the drawing",
         drawing(1000, 1000, repeated("<rect width=\"1000\" height=\"1000\" fill=\"red\"/>", 20'000)), tooLong},
        {"2,000 circles as large as the drawing, stroked",
         drawing(2000, 2000,
                 repeated("<circle cx=\"1000\" cy=\"1000\" r=\"1000\" fill=\"red\" stroke=\"blue\"/>", 2000)),
         tooLong},
        {"one polygon of 40,000 edges across the drawing",
         drawing(2000, 2000, "<polygon points=\"" + zigzag + "\" fill=\"red\"/>"), tooLong},
        {"a large square used 10^8 times", drawing(2000, 2000, reusedParts(8, 10, 2000)), tooLong},
        {"parts used inside one another 20 deep", drawing(100, 100, reusedParts(20, 1, 1)), "inside one another"},
    };
    for (const auto& c : costly) {
        SCOPED_TRACE(c.name);
        const std::string converted = call("imh07", {100, length(c.svg), std::string_view("PNG"), sv(c.svg)});
        EXPECT_NE(converted.find(c.reason), std::string::npos) << converted.substr(0, 300);
        // The information call has no room for a reason: for the same drawing it answers with
        // nothing at all.
        EXPECT_EQ(call("imh10", {length(c.svg), sv(c.svg)}), "");
    }
}

TEST(LumexaSvgDrawingWork, OrdinaryDrawingsAreDrawn) {
    // A background and 300 pairs of circle and path, heavily overlapping: circle centres run from
    // x = 100 to 997. The last path starts at x = 1196 and ends 120 further on, past the right
    // edge at 1200, which must not cause a refusal.
    std::string logo = "<rect width=\"1200\" height=\"800\" fill=\"white\"/>";
    for (int i = 0; i < 300; ++i)
        logo += "<circle cx=\"" + std::to_string(100 + i * 3) + "\" cy=\"400\" r=\"60\" fill=\"#3060a0\" "
                "stroke=\"black\" stroke-width=\"3\"/><path d=\"M" + std::to_string(i * 4) +
                ",100 c40,-40 80,40 120,0 l0,60 z\" fill=\"orange\"/>";
    const std::string icon =
        "<defs><linearGradient id=\"g\"><stop offset=\"0\" stop-color=\"red\"/><stop offset=\"1\" "
        "stop-color=\"yellow\"/></linearGradient></defs><rect width=\"64\" height=\"64\" rx=\"8\" fill=\"url(#g)\"/>" +
        repeated("<polygon points=\"8,8 56,8 32,56\" fill=\"none\" stroke=\"black\"/>", 50);
    // The same kind of filter as in the refused drawing, but with a deviation of 4 instead of 500
    // on a far smaller picture, so a blur alone is no ground for refusal.
    const std::string blurred = "<defs><filter id=\"b\"><feGaussianBlur stdDeviation=\"4\"/></filter></defs>"
                                "<rect width=\"500\" height=\"500\" fill=\"red\"/><g filter=\"url(#b)\">" +
                                repeated("<ellipse cx=\"250\" cy=\"250\" rx=\"200\" ry=\"100\" fill=\"blue\"/>", 20) +
                                "</g>";
    // The background covers 12 million pixels, but each of the 200 shapes only 20,000, about 4
    // million together. A large drawing with many shapes passes as long as the shapes themselves
    // are small.
    const std::string poster = "<rect width=\"4000\" height=\"3000\" fill=\"red\"/>" +
                               repeated("<rect x=\"100\" y=\"100\" width=\"200\" height=\"100\" fill=\"blue\" "
                                        "transform=\"rotate(10)\"/>",
                                        200);
    const struct {
        const char* name;
        std::string svg;
        size_t width;
    } drawings[] = {
        {"an icon", drawing(64, 64, icon), 64},
        {"a logo of 600 shapes", drawing(1200, 800, logo), 1200},
        {"a modest blur", drawing(500, 500, blurred), 500},
        {"a poster of 200 shapes", drawing(4000, 3000, poster), 4000},
    };
    for (const auto& d : drawings) {
        SCOPED_TRACE(d.name);
        // The refused drawings get an empty answer from this same call, so finding the declared
        // width here shows that the drawing was accepted.
        const std::string info = call("imh10", {length(d.svg), sv(d.svg)});
        EXPECT_EQ(infoValue(info, "width"), std::to_string(d.width)) << info.substr(0, 300);
    }
}
