#include "imageserver/SvgScan.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <map>

namespace lumexa {

namespace {

// Sizes of entity text stop growing here, one past the most allowed.
constexpr uint64_t kBeyondEntityText = kMostSvgEntityText + 1;

uint64_t cappedSum(uint64_t a, uint64_t b) { return std::min(a + std::min(b, kBeyondEntityText), kBeyondEntityText); }

bool isXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// A byte of an XML name (any byte of a character beyond ASCII counts).
bool isNameByte(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.' || c == ':';
}

// What a stretch of markup asks for: the text its entity references stand
// for, and the deepest its elements nest.
struct Demand {
    uint64_t entityText = 0;
    size_t nesting = 0;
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

} // namespace

std::optional<std::string> svgBomb(std::string_view svg) {
    SvgMeasure measure;
    const Demand demand = measure.markup(svg, 0);
    if (measure.refusal)
        return measure.refusal;
    if (demand.nesting > kMostSvgNesting)
        return "An SVG may nest its elements at most " + std::to_string(kMostSvgNesting) + " deep";
    if (demand.entityText > kMostSvgEntityText)
        return "The entities of an SVG may stand for at most " + std::to_string(kMostSvgEntityText >> 20) +
               " MiB of text";
    return std::nullopt;
}

} // namespace lumexa
