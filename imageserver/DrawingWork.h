#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// What ImageMagick's drawing of a vector drawing (the MVG text its SVG
// renderer writes) would cost, counted from the text before it is drawn: a
// few lines of text can ask for hours of drawing (thousands of shapes as
// large as the canvas, drawn one over another, a line cut into millions of
// dashes) or gigabytes of memory (a glyph thousands of pixels high, a
// stroke so wide that each round join of a polyline becomes thousands of
// points), and the drawing of one shape reports no progress: nothing can
// stop it part-way.
namespace lumexa {

// The work of drawing, in units of one pixel of a plain rectangle filled
// (about 80 ns of one processor here). Each shape costs a fixed part, a
// part for each point the renderer traces for it, and a part for the pixels
// of its bounding box on the canvas, more for curved or turned outlines and
// for strokes, whose edges the renderer measures at every pixel; each dash
// is a stroked shape of its own, each glyph a bitmap as large as its size;
// parts used again (use, patterns, clip paths, masks) cost at each use.
inline constexpr uint64_t kMostDrawingWork = uint64_t{375'000'000}; // about 30 s
// Parts used inside parts that are used: at most this deep.
inline constexpr int kMostDrawingReuse = 16;
// The most points the renderer may trace for one shape: its curves,
// circles and arcs in short segments, and the outline of its stroke with
// the points of every round join and cap (about 120 bytes each, held
// together while the shape is drawn).
inline constexpr uint64_t kMostShapePoints = uint64_t{1} << 20;
// The most pixels the bitmap of one glyph may have (its size in pixels,
// squared): the renderer makes each glyph's whole bitmap, whatever of it
// the canvas shows.
inline constexpr uint64_t kMostGlyphPixels = uint64_t{64} << 20;

// Why the drawing may not be drawn: more work than kMostDrawingWork, a
// shape of more than kMostShapePoints points, a glyph larger than
// kMostGlyphPixels, or parts reused deeper than kMostDrawingReuse (or
// within themselves). nullopt when it may be drawn. The counts err towards
// more: every shape counts wherever it is, inside definitions too, curves
// as long as the polygon of their control points, each join as the widest
// turn.
std::optional<std::string> costlyDrawing(std::string_view mvg);

} // namespace lumexa
