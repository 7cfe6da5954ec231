#include "imageserver/SvgScan.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <functional>
#include <map>

namespace lumexa {

namespace {

// Sizes of entity text stop growing here, one past the most allowed.
constexpr uint64_t kBeyondEntityText = kMostSvgEntityText + 1;

uint64_t cappedSum(uint64_t a, uint64_t b) { return std::min(a + std::min(b, kBeyondEntityText), kBeyondEntityText); }

// Counts of elements stop growing here, one past the most allowed.
constexpr uint64_t kBeyondElements = kMostSvgElements + 1;

uint64_t cappedCount(uint64_t a, uint64_t b) { return std::min(a + std::min(b, kBeyondElements), kBeyondElements); }

bool isXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// A byte of an XML name (any byte of a character beyond ASCII counts).
bool isNameByte(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.' || c == ':';
}

// What a stretch of markup asks for: the text its entity references stand
// for, the deepest its elements nest, and how many it holds.
struct Demand {
    uint64_t entityText = 0;
    size_t nesting = 0;
    uint64_t elements = 0;
};

// The entity's replacement text: its literal value with the character
// references the parser replaces when it reads the declaration (so that
// "&#60;g>" declares an element).
std::string replacementText(std::string_view literal) {
    std::string text;
    text.reserve(literal.size());
    for (size_t at = 0; at < literal.size();) {
        // ("&#x10FFFF;" is the longest.)
        const size_t end =
            literal.substr(at).starts_with("&#") ? literal.substr(0, at + 10).find(';', at) : std::string_view::npos;
        const bool hex = end != std::string_view::npos && literal[at + 2] == 'x';
        const size_t digits = at + (hex ? 3 : 2);
        uint32_t code = 0;
        if (end == std::string_view::npos || end == digits ||
            std::from_chars(literal.data() + digits, literal.data() + end, code, hex ? 16 : 10).ptr !=
                literal.data() + end) {
            text += literal[at++];
            continue;
        }
        // Any bytes of the character's length do for a measure.
        text.append(code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4,
                    code < 0x80 ? static_cast<char>(code) : '?');
        at = end + 1;
    }
    return text;
}

class SvgMeasure {
public:
    std::optional<std::string> refusal;

    Demand markup(std::string_view text, size_t entityLevel);

private:
    struct Entity {
        std::string replacement;
        enum class State { Unmeasured, Measuring, Measured } state = State::Unmeasured;
        Demand demand;
    };

    size_t reference(std::string_view text, size_t at, size_t entityLevel, const std::function<void(Demand)>& use);
    size_t startTag(std::string_view text, size_t at, size_t entityLevel, Demand& demand, bool& empty);
    size_t doctype(std::string_view text, size_t at);
    size_t entityDeclaration(std::string_view text, size_t at);
    Demand entityDemand(Entity& entity, size_t entityLevel);
    void refuse(std::string why) {
        if (!refusal)
            refusal = std::move(why);
    }

    std::map<std::string, Entity, std::less<>> entities_;
};

size_t pastQuoted(std::string_view text, size_t at) {
    const size_t end = text.find(text[at], at + 1);
    return end == std::string_view::npos ? text.size() : end + 1;
}

size_t past(std::string_view text, size_t at, std::string_view end) {
    const size_t found = text.find(end, at);
    return found == std::string_view::npos ? text.size() : found + end.size();
}

// Past the ">" that ends a declaration, quoted text skipped.
size_t pastDeclaration(std::string_view text, size_t at) {
    while (at < text.size() && text[at] != '>')
        at = text[at] == '"' || text[at] == '\'' ? pastQuoted(text, at) : at + 1;
    return std::min(at + 1, text.size());
}

Demand SvgMeasure::markup(std::string_view text, size_t entityLevel) {
    Demand demand;
    size_t depth = 0;
    for (size_t at = text.find_first_of("<&"); at != std::string_view::npos && !refusal;
         at = text.find_first_of("<&", at)) {
        const std::string_view rest = text.substr(at);
        if (rest[0] == '&') {
            at = reference(text, at, entityLevel, [&](Demand used) {
                demand.entityText = cappedSum(demand.entityText, used.entityText);
                demand.nesting = std::max(demand.nesting, depth + used.nesting);
                demand.elements = cappedCount(demand.elements, used.elements);
            });
        } else if (rest.starts_with("<!--")) {
            at = past(text, at + 4, "-->");
        } else if (rest.starts_with("<![CDATA[")) {
            at = past(text, at + 9, "]]>");
        } else if (rest.starts_with("<?")) {
            at = past(text, at + 2, "?>");
        } else if (rest.starts_with("<!DOCTYPE") && entityLevel == 0) {
            at = doctype(text, at + 9);
        } else if (rest.starts_with("<!")) {
            at = pastDeclaration(text, at + 2);
        } else if (rest.starts_with("</")) {
            // The parser unnests at every end tag, whatever its name.
            depth -= depth > 0 ? 1 : 0;
            at = past(text, at + 2, ">");
        } else {
            bool empty = false;
            at = startTag(text, at + 1, entityLevel, demand, empty);
            demand.elements = cappedCount(demand.elements, 1);
            if (!empty)
                demand.nesting = std::max(demand.nesting, ++depth);
        }
    }
    return demand;
}

// An entity reference at `at` ("&name;"); a declared entity's demand is
// handed to `use`. Character references and the predefined entities stand
// for one character. Returns where the text goes on.
size_t SvgMeasure::reference(std::string_view text, size_t at, size_t entityLevel,
                             const std::function<void(Demand)>& use) {
    size_t end = at + 1;
    if (end < text.size() && text[end] == '#')
        return end;
    while (end < text.size() && isNameByte(text[end]))
        ++end;
    if (end == text.size() || text[end] != ';' || end == at + 1)
        return at + 1; // not a reference: the parser stops at it
    const std::string_view name = text.substr(at + 1, end - at - 1);
    if (auto entity = entities_.find(name); entity != entities_.end())
        use(entityDemand(entity->second, entityLevel + 1));
    return end + 1;
}

// The tag whose name begins at `at`; references in its attribute values add
// their text. A "<" before its end is malformed: the tag ends there.
size_t SvgMeasure::startTag(std::string_view text, size_t at, size_t entityLevel, Demand& demand, bool& empty) {
    const auto useText = [&](Demand used) { demand.entityText = cappedSum(demand.entityText, used.entityText); };
    for (; at < text.size() && !refusal; ++at) {
        const char c = text[at];
        if (c == '<')
            return at;
        if (c == '>') {
            empty = text[at - 1] == '/';
            return at + 1;
        }
        if (c != '"' && c != '\'')
            continue;
        for (++at; at < text.size() && text[at] != c && text[at] != '<';)
            at = text[at] == '&' ? reference(text, at, entityLevel, useText) : at + 1;
        if (at < text.size() && text[at] == '<')
            return at;
    }
    return text.size();
}

// The document type declaration after "<!DOCTYPE": its entity declarations
// are read from its internal subset.
size_t SvgMeasure::doctype(std::string_view text, size_t at) {
    while (at < text.size() && text[at] != '[' && text[at] != '>')
        at = text[at] == '"' || text[at] == '\'' ? pastQuoted(text, at) : at + 1;
    if (at == text.size() || text[at] == '>')
        return std::min(at + 1, text.size());
    for (++at; at < text.size() && text[at] != ']' && !refusal;) {
        const std::string_view rest = text.substr(at);
        if (rest.starts_with("<!--"))
            at = past(text, at + 4, "-->");
        else if (rest.starts_with("<?"))
            at = past(text, at + 2, "?>");
        else if (rest.starts_with("<!ENTITY"))
            at = entityDeclaration(text, at + 8);
        else if (rest[0] == '<')
            at = pastDeclaration(text, at + 1);
        else
            ++at;
    }
    return pastDeclaration(text, at);
}

// "<!ENTITY" name "value" ">", or an outside entity, which this reader
// does not load and so stands for no text. The first declaration of a name
// is the one the parser keeps.
size_t SvgMeasure::entityDeclaration(std::string_view text, size_t at) {
    while (at < text.size() && isXmlSpace(text[at]))
        ++at;
    if (at < text.size() && text[at] == '%') {
        refuse("An SVG may not declare parameter entities");
        return text.size();
    }
    const size_t nameStart = at;
    while (at < text.size() && isNameByte(text[at]))
        ++at;
    const std::string_view name = text.substr(nameStart, at - nameStart);
    while (at < text.size() && isXmlSpace(text[at]))
        ++at;
    std::string replacement;
    if (at < text.size() && (text[at] == '"' || text[at] == '\'')) {
        const size_t end = pastQuoted(text, at);
        replacement = replacementText(text.substr(at + 1, end - at - 2));
        at = end;
    }
    if (!name.empty())
        entities_.try_emplace(std::string(name), Entity{std::move(replacement), Entity::State::Unmeasured, {}});
    return pastDeclaration(text, at);
}

Demand SvgMeasure::entityDemand(Entity& entity, size_t entityLevel) {
    if (entityLevel > kMostSvgEntityNesting) {
        refuse("An SVG's entities may refer to one another at most " + std::to_string(kMostSvgEntityNesting) +
               " deep");
        return {};
    }
    switch (entity.state) {
    case Entity::State::Measured: return entity.demand;
    case Entity::State::Measuring: refuse("An SVG's entities may not refer to themselves"); return {};
    case Entity::State::Unmeasured: break;
    }
    entity.state = Entity::State::Measuring;
    Demand demand = markup(entity.replacement, entityLevel);
    demand.entityText = cappedSum(demand.entityText, entity.replacement.size());
    entity.demand = demand;
    entity.state = Entity::State::Measured;
    return demand;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
    });
}

// Encodings whose bytes for every ASCII character are ASCII's, one byte a
// character: the parser reads markup in them where these bytes show it.
bool keepsAsciiMarkup(std::string_view encoding) {
    for (std::string_view name : {"UTF-8", "UTF8", "US-ASCII", "ASCII", "ISO-LATIN-1", "LATIN1"})
        if (equalsIgnoringCase(encoding, name))
            return true;
    const auto numbered = [&](std::string_view prefix, int least, int most) {
        if (encoding.size() <= prefix.size() || !equalsIgnoringCase(encoding.substr(0, prefix.size()), prefix))
            return false;
        const std::string_view digits = encoding.substr(prefix.size());
        int number = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
        return error == std::errc() && end == digits.data() + digits.size() && digits[0] != '0' && number >= least &&
               number <= most && number != 12; // there is no ISO-8859-12
    };
    return numbered("ISO-8859-", 1, 16) || numbered("ISO8859-", 1, 16) || numbered("ISO_8859-", 1, 16) ||
           numbered("WINDOWS-", 1250, 1258) || numbered("CP", 1250, 1258);
}

// Why the parser would not read the markup these bytes show: it takes the
// encoding from a byte-order mark, from the first bytes' pattern (UTF-16 and
// UTF-32 without a mark, EBCDIC) and then from the XML declaration.
std::optional<std::string> unreadableEncoding(std::string_view svg) {
    if (svg.starts_with("\xFE\xFF") || svg.starts_with("\xFF\xFE"))
        return "An SVG must be written in UTF-8, not UTF-16 or UTF-32";
    if (svg.find('\0') != std::string_view::npos)
        return "An SVG may not hold zero bytes (it would be read as UTF-16 or UTF-32)";
    if (svg.starts_with("\xEF\xBB\xBF"))
        svg.remove_prefix(3);
    if (svg.starts_with("\x4C\x6F\xA7\x94"))
        return "An SVG must be written in UTF-8, not EBCDIC";
    if (!svg.starts_with("<?xml") || svg.size() < 6 || !isXmlSpace(svg[5]))
        return std::nullopt; // no declaration: UTF-8
    // The declaration, to its end (an encoding's name holds no ">").
    const std::string_view declaration = svg.substr(0, svg.find('>'));
    const size_t named = declaration.find("encoding");
    if (named == std::string_view::npos)
        return std::nullopt;
    size_t at = named + 8;
    const auto skipSpace = [&] {
        while (at < declaration.size() && isXmlSpace(declaration[at]))
            ++at;
    };
    skipSpace();
    std::string_view encoding;
    bool quoted = false;
    if (at < declaration.size() && declaration[at] == '=') {
        ++at;
        skipSpace();
        if (at < declaration.size() && (declaration[at] == '"' || declaration[at] == '\'')) {
            const size_t end = declaration.find(declaration[at], at + 1);
            if (end != std::string_view::npos) {
                encoding = declaration.substr(at + 1, end - at - 1);
                quoted = true;
            }
        }
    }
    if (!quoted)
        return "An SVG's XML declaration must name its encoding plainly";
    if (!keepsAsciiMarkup(encoding))
        return "An SVG must be written in UTF-8 or ASCII, not " + std::string(encoding.substr(0, 40));
    return std::nullopt;
}

} // namespace

std::optional<std::string> svgBomb(std::string_view svg) {
    if (std::optional<std::string> refusal = unreadableEncoding(svg))
        return refusal;
    SvgMeasure measure;
    const Demand demand = measure.markup(svg, 0);
    if (measure.refusal)
        return measure.refusal;
    if (demand.nesting > kMostSvgNesting)
        return "An SVG may nest its elements at most " + std::to_string(kMostSvgNesting) + " deep";
    if (demand.elements > kMostSvgElements)
        return "An SVG may hold at most " + std::to_string(kMostSvgElements) + " elements";
    if (demand.entityText > kMostSvgEntityText)
        return "The entities of an SVG may stand for at most " + std::to_string(kMostSvgEntityText >> 20) +
               " MiB of text";
    return std::nullopt;
}

} // namespace lumexa
