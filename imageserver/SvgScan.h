#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// What an SVG's text would ask of ImageMagick's SVG reader, measured from
// the text before the reader parses it. The reader's XML parser takes the
// process down on elements nested some 600 deep, and the reader holds for
// minutes, or fills the memory, on entities that stand for more text than
// the file holds. The measure reads the bytes as the parser reads them only
// where their markup is ASCII: the parser would decode any other encoding
// (UTF-7, UTF-16, EBCDIC...) into markup these bytes do not show.
namespace lumexa {

// The deepest elements may nest one inside another (those an entity holds
// counted where it is used): far more than drawings nest, well short of
// where the parser fails.
inline constexpr size_t kMostSvgNesting = 256;
// The most text the entity references of an SVG may stand for, all
// together: ample for the names drawing programs keep in entities.
inline constexpr uint64_t kMostSvgEntityText = uint64_t{1} << 20;
// The deepest entities may refer to one another.
inline constexpr size_t kMostSvgEntityNesting = 40;
// The most elements an SVG may hold (those an entity holds counted at each
// use): the reader measures text and keeps state for each, far more than
// icons, logos and drawings of some thousand shapes hold.
inline constexpr uint64_t kMostSvgElements = 50'000;

// Why the SVG text may not be read: an encoding other than UTF-8, ASCII or
// one of the single-byte codes that keep ASCII's bytes (ISO-8859-n,
// windows-125n), a byte-order mark of UTF-16 or UTF-32 or a zero byte,
// more than kMostSvgElements elements, elements nested deeper than
// kMostSvgNesting, entity references that stand for more than
// kMostSvgEntityText of text, entities that refer to themselves or to one
// another more than kMostSvgEntityNesting deep, or parameter entities (which
// declare entities this measure would not see). nullopt when it may be read.
// Malformed text is measured as the parser would go on reading it, or more
// deeply: the parser stops at the first error.
std::optional<std::string> svgBomb(std::string_view svg);

} // namespace lumexa
