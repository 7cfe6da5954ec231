#include "imageserver/DrawingWork.h"

#include <algorithm>
#include <array>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <map>
#include <span>
#include <vector>

namespace lumexa {

namespace {

// The parts of the estimate, in pixels of a plain rectangle filled (see
// kMostDrawingWork), measured on this ImageMagick.
constexpr double kWorkPerToken = 64;         // reading a word of the drawing
constexpr double kWorkPerShape = 1'500;      // a shape's set-up, however small
constexpr double kWorkPerPoint = 16;         // each point of an outline
constexpr double kStraightBox = 0.25;        // a pixel of a straight-edged outline's box, looked at
constexpr double kCurvedBox = 4;             // the same for a curved outline (of many points)
constexpr double kStroke = 2;                // a pixel of a stroke's box
constexpr double kEdgeCrossing = 1.0 / 32;   // an edge met on a row, for each pixel of the row
constexpr double kWholeCanvas = 4;           // a gradient, a pattern's tile or a mask, per canvas pixel
constexpr double kWorkPerDash = 100;         // a dash's set-up: it is stroked as a shape of its own
constexpr double kGlyphRaster = 1.0 / 32;    // a pixel of a glyph's bitmap, made by the font renderer

// ImageMagick's bezier curves: at most this many segments between two of
// their points.
constexpr double kBezierQuantum = 200;

// A word of the drawing as ImageMagick's reader splits the text: a quoted
// text, a number, a word, or one other character.
struct Token {
    enum class Kind { Quoted, Number, Word, Other } kind;
    std::string_view text; // without quotes
    double number = 0;
    size_t end = 0; // where the text goes on
};

bool isMvgSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// A number as ImageMagick reads one (strtod in the C locale: hexadecimal,
// "inf" and "nan" too); the characters it took, 0 when none.
size_t readNumber(std::string_view text, size_t at, double& value) {
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    size_t end = at;
    while (end < text.size() && (isAlpha(text[end]) || (text[end] >= '0' && text[end] <= '9') || text[end] == '.' ||
                                 text[end] == '+' || text[end] == '-'))
        ++end;
    const std::string candidate(text.substr(at, end - at));
    char* stop = nullptr;
    value = strtod_l(candidate.c_str(), &stop, cLocale);
    return static_cast<size_t>(stop - candidate.c_str());
}

// The next token from `at`, as GetNextToken reads it.
Token nextToken(std::string_view text, size_t at) {
    while (at < text.size() && isMvgSpace(text[at]))
        ++at;
    Token token{Token::Kind::Other, text.substr(at, 0), 0, at};
    if (at >= text.size() || text[at] == '\0')
        return token;
    const char c = text[at];
    if (c == '"' || c == '\'' || c == '`' || c == '{') {
        const char close = c == '"' ? '"' : c == '{' ? '}' : '\'';
        size_t p = at + 1;
        while (p < text.size() && text[p] != '\0') {
            if (text[p] == '\\' && p + 1 < text.size() && (text[p + 1] == close || text[p + 1] == '\\'))
                p += 2;
            else if (text[p] == close)
                break;
            else
                ++p;
        }
        token = {Token::Kind::Quoted, text.substr(at + 1, p - at - 1), 0, std::min(p + 1, text.size())};
        return token;
    }
    if (c == '/') {
        const size_t end = at + 1 < text.size() && (text[at + 1] == '>' || text[at + 1] == '/') ? at + 2 : at + 1;
        return {Token::Kind::Other, text.substr(at, end - at), 0, end};
    }
    if (c != ',') {
        double value = 0;
        if (const size_t taken = readNumber(text, at, value)) {
            size_t end = at + taken;
            if (end < text.size() && text[end] == '%')
                ++end;
            return {Token::Kind::Number, text.substr(at, end - at), value, end};
        }
    }
    if (!isAlpha(c) && c != '#' && c != '<')
        return {Token::Kind::Other, text.substr(at, 1), 0, at + 1};
    size_t p = at;
    for (; p < text.size() && text[p] != '\0'; ++p) {
        const char d = text[p];
        if ((isMvgSpace(d) || d == '=' || d == ',' || d == ':' || d == ';') && (p == 0 || text[p - 1] != '\\'))
            break;
        if (p > at && d == '<')
            break;
        if (d == '>') {
            ++p;
            break;
        }
        if (d == '(') {
            for (++p; p < text.size() && text[p] != '\0'; ++p)
                if (text[p] == ')' && text[p - 1] != '\\')
                    break;
            if (p >= text.size() || text[p] == '\0')
                break;
        }
    }
    return {Token::Kind::Word, text.substr(at, p - at), 0, p};
}

bool isWord(const Token& token, std::string_view word) {
    return token.kind != Token::Kind::Number && token.text.size() == word.size() &&
           std::equal(word.begin(), word.end(), token.text.begin(),
                      [](char a, char b) { return a == (b >= 'A' && b <= 'Z' ? b - 'A' + 'a' : b); });
}

// The name a reference to a part gives: "url(#name)", "#name" or "name".
std::string_view referencedName(std::string_view reference) {
    if (reference.size() > 5 && (reference.substr(0, 4) == "url(" || reference.substr(0, 4) == "URL(")) {
        reference.remove_prefix(4);
        if (!reference.empty() && reference.back() == ')')
            reference.remove_suffix(1);
    }
    if (!reference.empty() && reference.front() == '#')
        reference.remove_prefix(1);
    return reference;
}

struct Point {
    double x, y;
};

// x' = sx x + ry y + tx, y' = rx x + sy y + ty, as the renderer keeps it.
struct Affine {
    double sx = 1, rx = 0, ry = 0, sy = 1, tx = 0, ty = 0;

    Point apply(Point p) const { return {sx * p.x + ry * p.y + tx, rx * p.x + sy * p.y + ty}; }
    // This transform after `a` is applied first, as the renderer composes.
    void compose(const Affine& a) {
        const Affine c = *this;
        sx = a.sx * c.sx + a.ry * c.rx;
        rx = a.rx * c.sx + a.sy * c.rx;
        ry = a.sx * c.ry + a.ry * c.sy;
        sy = a.rx * c.ry + a.sy * c.sy;
        tx = a.tx * c.sx + a.ty * c.ry + c.tx;
        ty = a.tx * c.rx + a.ty * c.sy + c.ty;
    }
    // How far the transform can stretch a length.
    double stretch() const { return std::max(std::abs(sx) + std::abs(ry), std::abs(rx) + std::abs(sy)); }
    // The renderer's scale of a stroke's width and of a dash pattern.
    double expansion() const { return std::sqrt(std::abs(sx * sy - rx * ry)); }
};

// A finite coordinate: the renderer's canvas is small; beyond a few
// canvases any value bounds the same box.
double bounded(double value) { return std::isfinite(value) ? std::clamp(value, -1e9, 1e9) : 0; }

struct Context {
    Affine affine;
    double strokeWidth = 1;
    bool stroke = false;
    double pointSize = 12;
    double density = 72; // of text, in dots per inch
    std::vector<double> dashes; // the dash pattern, its entries doubled when odd in number; empty: none
    bool roundJoins = false;
    bool roundCaps = false;
};

// What the renderer traces for one shape: the points of its outline (its
// curves and arcs in short segments) and how many open ends it has.
struct Traced {
    double points = 0;
    double ends = 0;
};

// The points ImageMagick traces for a bezier curve through `controls`: as
// many segments per point as the farthest two points lie apart in either
// direction, divided by their number, at most kBezierQuantum.
double bezierPoints(std::span<const Point> controls) {
    const auto n = static_cast<double>(controls.size());
    double farthest = n;
    for (size_t i = 0; i < controls.size(); ++i)
        for (size_t j = i + 1; j < controls.size(); ++j)
            farthest = std::max({farthest, std::floor(std::abs(controls[j].x - controls[i].x)),
                                 std::floor(std::abs(controls[j].y - controls[i].y))});
    return std::min(std::floor(farthest / n), kBezierQuantum) * n + 1;
}

// The points of an ellipse's arc of `radius` (the larger of its radii) over
// at most a whole turn: one per pixel of the radius and radian.
double ellipsePoints(double radius) { return radius > 16 / M_PI ? std::ceil(2 * M_PI * radius) + 1 : 17; }

// The outline of one shape on the canvas: its box, the rows its edges
// cross (each edge counted over at most the canvas's height) and its points.
struct Outline {
    double left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
    double crossings = 0;
    double points = 0;
    double length = 0; // of the polygon through the points
    double twiceArea = 0; // of the polygon the points go round, signed
    std::optional<Point> last, first;

    void add(Point p, double canvasHeight) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
        if (last) {
            crossings += std::min(std::abs(p.y - last->y), canvasHeight);
            length += std::hypot(p.x - last->x, p.y - last->y);
            twiceArea += last->x * p.y - p.x * last->y;
        } else
            first = p;
        last = p;
        points += 1;
    }
    void close(double canvasHeight) {
        if (first)
            add(*first, canvasHeight);
    }
    void widen(double by) {
        left -= by;
        top -= by;
        right += by;
        bottom += by;
    }
};

class Estimate {
public:
    explicit Estimate(std::string_view mvg) : text_(mvg) {
        findParts();
        findCanvas();
    }

    std::optional<std::string> run() {
        Context context;
        draw(0, text_.size(), context, 0);
        if (refusal_)
            return refusal_;
        if (work_ > static_cast<double>(kMostDrawingWork))
            return std::string("An SVG drawing may take at most about 30 seconds to draw: its shapes, dashes and "
                               "glyphs cover too many pixels");
        return std::nullopt;
    }

private:
    Token next(size_t at) const { return nextToken(text_, at); }
    static bool ended(const Token& token) { return token.text.empty() && token.kind != Token::Kind::Quoted; }

    // The named parts ("push graphic-context "name"", "push pattern name",
    // ...): the text between their push (and its name) and its pop.
    void findParts() {
        std::vector<std::pair<std::string_view, size_t>> open;
        for (Token token = next(0); !ended(token); token = next(token.end)) {
            if (isWord(token, "push")) {
                const Token kind = next(token.end);
                const Token name = next(kind.end);
                const bool named = isWord(kind, "graphic-context") ? name.kind == Token::Kind::Quoted
                                                               : name.kind != Token::Kind::Number && !isWord(kind, "defs");
                open.emplace_back(named ? referencedName(name.text) : std::string_view(), named ? name.end : kind.end);
            } else if (isWord(token, "pop") && !open.empty()) {
                if (!open.back().first.empty())
                    parts_.try_emplace(std::string(open.back().first), open.back().second,
                                      static_cast<size_t>(token.text.data() - text_.data()));
                open.pop_back();
            }
        }
    }

    // The canvas, from the first line that begins with "viewbox", as the
    // reader finds it; without one, the largest picture the server takes.
    void findCanvas() {
        for (size_t line = 0; line < text_.size();) {
            size_t at = line;
            while (at < text_.size() && (text_[at] == ' ' || text_[at] == '\t'))
                ++at;
            if (text_.substr(at, 7) == "viewbox") {
                double box[4] = {};
                size_t p = at + 7;
                int read = 0;
                for (; read < 4; ++read) {
                    const Token token = nextToken(text_, p);
                    if (token.kind != Token::Kind::Number)
                        break;
                    box[read] = bounded(token.number);
                    p = token.end;
                }
                if (read == 4) {
                    width_ = std::clamp(std::floor(box[2] - box[0] + 0.5), 1.0, 16000.0);
                    height_ = std::clamp(std::floor(box[3] - box[1] + 0.5), 1.0, 16000.0);
                }
                return;
            }
            const size_t end = text_.find('\n', line);
            line = end == std::string_view::npos ? text_.size() : end + 1;
        }
    }

    double canvasArea() const { return width_ * height_; }

    bool over() const { return refusal_ || work_ > static_cast<double>(kMostDrawingWork); }

    // The token at `i` when it begins before `end`; `i` goes past it.
    std::optional<Token> take(size_t& i, size_t end) const {
        const Token token = next(i);
        if (ended(token) || static_cast<size_t>(token.text.data() - text_.data()) >= end)
            return std::nullopt;
        i = token.end;
        return token;
    }

    // Numbers from `i` on, commas skipped; `i` ends past them.
    std::vector<double> numbers(size_t& i, size_t end, size_t most = SIZE_MAX) {
        std::vector<double> values;
        while (values.size() < most) {
            size_t at = i;
            const std::optional<Token> token = take(at, end);
            if (!token || (token->kind != Token::Kind::Number && token->text != ","))
                break;
            i = at;
            work_ += kWorkPerPoint / 2;
            if (token->kind == Token::Kind::Number)
                values.push_back(bounded(token->number));
        }
        return values;
    }

    std::string_view argument(size_t& i, size_t end) const {
        const std::optional<Token> token = take(i, end);
        return token ? token->text : std::string_view();
    }

    // What filling (and stroking) `outline` costs: the points the renderer
    // traces (`traced`, with its stroke's outline and joins), the pixels it
    // covers (`cover` of its polygon's area), the pixels of its box on the
    // canvas that the renderer looks at, the edges it meets on each row, and
    // the dashes and round caps of its stroke.
    void shape(Outline outline, const Context& context, bool curved, const Traced& traced, double cover = 1) {
        double points = traced.points;
        double work = kWorkPerShape;
        if (context.stroke)
            points += strokePoints(context, traced);
        if (points > static_cast<double>(kMostShapePoints) && !refusal_)
            refusal_ = "An SVG drawing may trace at most " + std::to_string(kMostShapePoints) +
                       " points for one shape (its curves, arcs and stroke joins)";
        work += kWorkPerPoint * points;
        if (outline.points > 0) {
            const double area = std::abs(outline.twiceArea) / 2 * cover;
            if (context.stroke)
                outline.widen(bounded(context.strokeWidth) * context.affine.stretch() / 2 + 1);
            const double columns = std::max(0.0, std::min(outline.right + 1, width_) - std::max(outline.left - 1, 0.0));
            const double rows = std::max(0.0, std::min(outline.bottom + 1, height_) - std::max(outline.top - 1, 0.0));
            const double box = columns * rows;
            work += std::min(area, box) + (curved ? kCurvedBox : kStraightBox) * box +
                    kEdgeCrossing * columns * outline.crossings * (context.stroke ? 3 : 1) +
                    (context.stroke ? kStroke * box : 0);
        }
        if (context.stroke)
            work += strokeEndsWork(outline, context, traced);
        work_ += work;
    }

    // The width of the stroke on the canvas, half of it as the renderer
    // measures its joins.
    static double halfStroke(const Context& context) {
        return bounded(context.strokeWidth) * context.affine.expansion() / 2;
    }

    // The points of the stroke's outline: both sides of every point, and at
    // each round join an arc of as many points as the turn (at most a whole
    // one) over twice the step the renderer takes, which narrows as the
    // square root of the stroke's half-width.
    static double strokePoints(const Context& context, const Traced& traced) {
        const double perJoin = context.roundJoins ? std::ceil(M_PI * std::sqrt(halfStroke(context))) : 2;
        return traced.points * (2 + perJoin);
    }

    // Each dash is a stroked shape of its own over the dash's box; each
    // round cap (of the shape, or of each dash) fills a box as wide as the
    // stroke.
    double strokeEndsWork(const Outline& outline, const Context& context, const Traced& traced) const {
        const double width = 2 * halfStroke(context) + 2;
        // (A dash's or cap's own box: its stroke's edges measured at each pixel.)
        const double capBox = std::min(canvasArea(), width * width) * (kStroke + kCurvedBox);
        double work = context.roundCaps ? traced.ends * capBox : 0;
        if (!context.dashes.empty()) {
            double cycle = 0;
            for (double dash : context.dashes)
                cycle += dash;
            cycle *= context.affine.expansion();
            const double perCycle = static_cast<double>(context.dashes.size() / 2);
            const double dashes =
                outline.length <= 0 ? 0
                : cycle > 0         ? (std::ceil(outline.length / cycle) + 1) * perCycle + traced.points
                                    : INFINITY;
            work += dashes * (kWorkPerDash + capBox * (context.roundCaps ? 3 : 1));
        }
        return work;
    }

    void part(std::string_view reference, const Context& context, int reuse) {
        const auto found = parts_.find(referencedName(reference));
        if (found == parts_.end())
            return;
        if (reuse >= kMostDrawingReuse) {
            refusal_ = "An SVG drawing may use its parts inside one another at most " +
                       std::to_string(kMostDrawingReuse) + " deep";
            return;
        }
        Context inner = context;
        draw(found->second.first, found->second.second, inner, reuse + 1);
    }

    // A shape of the kinds the renderer draws, its points from token `i`.
    void primitive(std::string_view kind, size_t& i, size_t end, const Context& context) {
        const double canvasHeight = height_;
        const Affine& a = context.affine;
        Outline outline;
        if (kind == "image")
            argument(i, end); // how it is laid over
        if (kind == "path") {
            Traced traced;
            pathOutline(argument(i, end), a, outline, traced);
            outline.close(canvasHeight);
            shape(outline, context, true, traced);
            return;
        }
        const std::vector<double> v = numbers(i, end);
        std::vector<Point> points;
        for (size_t k = 0; k + 1 < v.size(); k += 2)
            points.push_back({v[k], v[k + 1]});
        const auto count = static_cast<double>(points.size());
        if ((kind == "rectangle" || kind == "roundrectangle" || kind == "image" || kind == "arc") &&
            points.size() >= 2) {
            Point corner = points[1];
            if (kind == "image") // x,y w,h
                corner = {points[0].x + points[1].x, points[0].y + points[1].y};
            for (Point p : {points[0], Point{corner.x, points[0].y}, corner, Point{points[0].x, corner.y}})
                outline.add(a.apply(p), canvasHeight);
            outline.close(canvasHeight);
            // A round rectangle's corners and an arc are arcs of ellipses.
            const double radius = kind == "roundrectangle" && points.size() >= 3
                                      ? std::max(std::abs(points[2].x), std::abs(points[2].y))
                                      : std::max(std::abs(corner.x - points[0].x), std::abs(corner.y - points[0].y)) / 2;
            const bool arcs = kind == "roundrectangle" || kind == "arc";
            shape(outline, context, arcs, {arcs ? ellipsePoints(radius) + 5 : 5, kind == "arc" ? 2.0 : 0.0});
        } else if ((kind == "circle" || kind == "ellipse") && points.size() >= 2) {
            const double radius = kind == "circle" ? std::hypot(points[1].x - points[0].x, points[1].y - points[0].y)
                                                   : std::max(std::abs(points[1].x), std::abs(points[1].y));
            const Point centre = a.apply(points[0]);
            const double r = radius * a.stretch();
            for (Point p : {Point{centre.x - r, centre.y - r}, Point{centre.x + r, centre.y - r},
                            Point{centre.x + r, centre.y + r}, Point{centre.x - r, centre.y + r}})
                outline.add(p, canvasHeight);
            outline.close(canvasHeight);
            shape(outline, context, true, {ellipsePoints(radius), kind == "ellipse" ? 2.0 : 0.0}, M_PI / 4);
        } else if (kind == "text") {
            text(argument(i, end), context);
        } else if (kind == "color" || kind == "matte") {
            argument(i, end); // how it fills
            work_ += kWorkPerShape + kWholeCanvas * canvasArea();
        } else {
            for (Point p : points)
                outline.add(a.apply(p), canvasHeight);
            const bool closed = kind == "polygon" || kind == "bezier";
            if (closed)
                outline.close(canvasHeight);
            const bool open = kind == "line" || kind == "polyline" || kind == "bezier";
            shape(outline, context, kind == "bezier",
                  {kind == "bezier" ? bezierPoints(points) : count + (closed ? 1 : 0), open ? 2.0 : 0.0});
        }
        if (kind == "image")
            argument(i, end); // the picture's name
    }

    // Each glyph of the text is a bitmap the size of the font's em on the
    // canvas, made whole and then laid over the canvas where it shows.
    void text(std::string_view words, const Context& context) {
        const double size = bounded(context.pointSize) * std::min(bounded(context.density), 1e6) / 72 *
                            context.affine.stretch();
        const double glyph = size * size;
        if (glyph > static_cast<double>(kMostGlyphPixels) && !refusal_)
            refusal_ = "An SVG drawing's text may be at most " +
                       std::to_string(static_cast<uint64_t>(std::sqrt(static_cast<double>(kMostGlyphPixels)))) +
                       " pixels high";
        work_ += static_cast<double>(words.size()) *
                 (kWorkPerShape + kGlyphRaster * glyph + (1 + kCurvedBox) * std::min(canvasArea(), glyph));
    }

    // The points of an SVG path's outline (its curves' control points
    // included: a curve lies within them; an arc within twice its radius of
    // its ends), and what the renderer traces of it: a point for each end
    // of a straight segment, its curves in short segments (an arc as up to
    // four curves), two open ends for each subpath.
    void pathOutline(std::string_view d, const Affine& a, Outline& outline, Traced& traced) {
        const double h = height_;
        Point current{0, 0}, start{0, 0}, control{0, 0};
        char command = 'M';
        char previous = ' ';
        const auto add = [&](Point p) { outline.add(a.apply(p), h); };
        size_t at = 0;
        const auto number = [&](double& value) {
            while (at < d.size() && (isMvgSpace(d[at]) || d[at] == ','))
                ++at;
            if (at >= d.size() || isAlpha(d[at]))
                return false;
            const size_t taken = readNumber(d, at, value);
            if (taken == 0)
                return false;
            value = bounded(value);
            at += taken;
            return true;
        };
        while (at < d.size()) {
            while (at < d.size() && (isMvgSpace(d[at]) || d[at] == ','))
                ++at;
            if (at >= d.size())
                break;
            if (isAlpha(d[at])) {
                command = d[at++];
                if (command == 'Z' || command == 'z') {
                    current = start;
                    add(current);
                    traced.points += 1;
                    previous = command;
                    continue;
                }
            }
            const bool relative = command >= 'a' && command <= 'z';
            const char upper = relative ? static_cast<char>(command - 'a' + 'A') : command;
            const int arity = upper == 'H' || upper == 'V' ? 1
                              : upper == 'M' || upper == 'L' || upper == 'T' ? 2
                              : upper == 'S' || upper == 'Q' ? 4
                              : upper == 'C' ? 6
                              : upper == 'A' ? 7
                                             : 0;
            double v[7] = {};
            int read = 0;
            while (read < arity && number(v[read]))
                ++read;
            if (arity == 0 || read < arity) {
                if (read == 0 && at < d.size() && !isAlpha(d[at]))
                    ++at; // a stray character: the renderer stops there
                if (read == 0)
                    continue;
                break;
            }
            const Point base = relative ? current : Point{0, 0};
            const auto at2 = [&](int k) { return Point{base.x + v[k], base.y + v[k + 1]}; };
            const Point reflected{2 * current.x - control.x, 2 * current.y - control.y};
            Point end = current;
            switch (upper) {
            case 'M':
                end = at2(0);
                start = end;
                traced.points += 1;
                traced.ends += 2;
                break;
            case 'L':
                end = at2(0);
                traced.points += 1;
                break;
            case 'T': {
                end = at2(0);
                const Point through = previous == 'Q' || previous == 'T' ? reflected : current;
                add(through);
                traced.points += bezierPoints(std::array{current, through, end});
                break;
            }
            case 'H':
                end = {relative ? current.x + v[0] : v[0], current.y};
                traced.points += 1;
                break;
            case 'V':
                end = {current.x, relative ? current.y + v[0] : v[0]};
                traced.points += 1;
                break;
            case 'C':
                add(at2(0));
                control = at2(2);
                add(control);
                end = at2(4);
                traced.points += bezierPoints(std::array{current, at2(0), control, end});
                break;
            case 'S':
                add(reflected);
                control = at2(0);
                add(control);
                end = at2(2);
                traced.points += bezierPoints(std::array{current, reflected, control, end});
                break;
            case 'Q':
                control = at2(0);
                add(control);
                end = at2(2);
                traced.points += bezierPoints(std::array{current, control, end});
                break;
            case 'A': {
                end = at2(5);
                const double r = 2 * std::max(std::abs(v[0]), std::abs(v[1]));
                for (Point p : {current, end})
                    for (Point q : {Point{p.x - r, p.y - r}, Point{p.x + r, p.y + r}})
                        add(q);
                // (Radii too small to reach the end grow until they do.)
                const double reach = std::max(r, std::hypot(end.x - current.x, end.y - current.y));
                traced.points += 4 * bezierPoints(std::array{current, Point{current.x + reach, current.y + reach},
                                                             Point{current.x, current.y + reach}, end});
                break;
            }
            default: break;
            }
            if (upper != 'C' && upper != 'S' && upper != 'Q')
                control = end;
            add(end);
            current = end;
            previous = upper;
            if (upper == 'M')
                command = relative ? 'l' : 'L';
        }
    }

    // Draws the text [i, end) from `context`, as the renderer would.
    void draw(size_t i, size_t end, Context& context, int reuse) {
        std::vector<Context> saved;
        while (!over()) {
            const std::optional<Token> keyword = take(i, end);
            if (!keyword)
                break;
            work_ += kWorkPerToken;
            if (keyword->kind != Token::Kind::Word)
                continue;
            if (keyword->text.front() == '#') { // a comment, to the end of its line
                const size_t line = text_.find('\n', keyword->end);
                i = line == std::string_view::npos ? end : std::max(i, line);
                continue;
            }
            std::string word(keyword->text);
            std::transform(word.begin(), word.end(), word.begin(),
                           [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
            Affine step;
            bool moved = false;
            if (word == "push") {
                const Token kind{Token::Kind::Word, argument(i, end)};
                saved.push_back(context);
                size_t at = i;
                const std::optional<Token> name = take(at, end);
                if (name && (isWord(kind, "graphic-context") ? name->kind == Token::Kind::Quoted : !isWord(kind, "defs")))
                    i = at; // the part's name; a pattern's or gradient's box follows as numbers
            } else if (word == "pop") {
                argument(i, end);
                if (!saved.empty()) {
                    context = saved.back();
                    saved.pop_back();
                }
            } else if (word == "affine") {
                const std::vector<double> v = numbers(i, end, 6);
                if (v.size() == 6) {
                    step = {v[0], v[1], v[2], v[3], v[4], v[5]};
                    moved = true;
                }
            } else if (word == "translate" || word == "scale") {
                const std::vector<double> v = numbers(i, end, 2);
                if (v.size() == 2) {
                    step = word == "translate" ? Affine{1, 0, 0, 1, v[0], v[1]} : Affine{v[0], 0, 0, v[1], 0, 0};
                    moved = true;
                }
            } else if (word == "rotate" || word == "skewx" || word == "skewy") {
                const std::vector<double> v = numbers(i, end, 1);
                if (v.size() == 1) {
                    const double angle = std::fmod(v[0], 360.0) * M_PI / 180;
                    step = word == "rotate"  ? Affine{std::cos(angle), std::sin(angle), -std::sin(angle),
                                                      std::cos(angle), 0, 0}
                           : word == "skewx" ? Affine{1, 0, std::tan(angle), 1, 0, 0}
                                             : Affine{1, std::tan(angle), 0, 1, 0, 0};
                    moved = true;
                }
            } else if (word == "viewbox") {
                numbers(i, end, 4);
            } else if (word == "stroke-width") {
                const std::vector<double> v = numbers(i, end, 1);
                if (!v.empty())
                    context.strokeWidth = std::abs(v[0]);
            } else if (word == "font-size") {
                const std::vector<double> v = numbers(i, end, 1);
                if (!v.empty())
                    context.pointSize = std::abs(v[0]);
            } else if (word == "stroke" || word == "fill") {
                const std::string_view paint = argument(i, end);
                if (word == "stroke")
                    context.stroke = !isWord(Token{Token::Kind::Word, paint}, "none");
                if (paint.substr(0, 4) == "url(" || paint.substr(0, 4) == "URL(" || parts_.count(std::string(paint))) {
                    work_ += kWholeCanvas * canvasArea(); // a gradient or a pattern's tile
                    part(paint, context, reuse);
                }
            } else if (word == "clip-path" || word == "mask" || word == "use" || word == "class") {
                const std::string_view name = argument(i, end);
                if (word == "clip-path" || word == "mask")
                    work_ += kWholeCanvas * canvasArea();
                part(name, context, reuse);
            } else if (word == "stop-color") {
                argument(i, end);
                argument(i, end);
            } else if (word == "stroke-dasharray") {
                // (The renderer repeats an odd number of dashes and gaps
                // once, and refuses a pattern with a length that is not
                // positive.)
                std::vector<double> dashes = numbers(i, end);
                if (dashes.empty())
                    argument(i, end); // none
                if (std::any_of(dashes.begin(), dashes.end(), [](double dash) { return !(dash > 0); }))
                    dashes.clear();
                if (dashes.size() % 2 == 1)
                    dashes.insert(dashes.end(), dashes.begin(), dashes.end());
                context.dashes = std::move(dashes);
            } else if (word == "stroke-linejoin" || word == "stroke-linecap") {
                const Token how{Token::Kind::Word, argument(i, end)};
                (word == "stroke-linejoin" ? context.roundJoins : context.roundCaps) = isWord(how, "round");
            } else if (word == "density") {
                const std::vector<double> v = numbers(i, end, 1);
                if (!v.empty())
                    context.density = std::abs(v[0]);
            } else if (word == "point" || word == "line" || word == "rectangle" || word == "roundrectangle" ||
                       word == "arc" || word == "ellipse" || word == "circle" || word == "polyline" ||
                       word == "polygon" || word == "bezier" || word == "path" || word == "color" ||
                       word == "matte" || word == "text" || word == "image") {
                primitive(word, i, end, context);
            } else if (word.find('-') != std::string::npos || word == "compliance" || word == "decorate" ||
                       word == "density" || word == "direction" || word == "encoding" || word == "font" ||
                       word == "gravity" || word == "kerning" || word == "offset" || word == "opacity") {
                argument(i, end); // a setting of one value
            }
            if (moved)
                context.affine.compose(step);
        }
    }

    std::string_view text_;
    std::map<std::string, std::pair<size_t, size_t>, std::less<>> parts_;
    // Without a viewbox: the most pixels a picture may have, square.
    double width_ = 5793, height_ = 5793;
    double work_ = 0;
    std::optional<std::string> refusal_;
};

} // namespace

std::optional<std::string> costlyDrawing(std::string_view mvg) { return Estimate(mvg).run(); }

} // namespace lumexa
