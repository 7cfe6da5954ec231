#include "core/model/StoreKey.h"

#include <QChar>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace storekey {

namespace {

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

template <typename Out>
void appendUtf8(Out& out, char32_t code) {
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

char asciiLower(unsigned char byte) { return static_cast<char>(byte >= 'A' && byte <= 'Z' ? byte + 32 : byte); }

// Appends one character lower-cased and returns the bytes it took.
template <typename Out>
size_t appendLowered(Out& out, std::string_view text, size_t position) {
    auto byte = static_cast<unsigned char>(text[position]);
    if (byte < 0x80) {
        out.push_back(asciiLower(byte));
        return 1;
    }
    Utf8Char c = nextUtf8Char(text, position);
    if (c.valid)
        appendUtf8(out, QChar::toLower(c.code));
    else
        out.push_back(static_cast<char>(byte));
    return c.length;
}

} // namespace

Utf8Char nextUtf8Char(std::string_view text, size_t position) {
    const auto at = [&](size_t i) { return static_cast<unsigned char>(text[position + i]); };
    const size_t left = text.size() - position;
    const unsigned char lead = at(0);
    const Utf8Char invalid{lead, 1, false};
    if (lead < 0x80)
        return {lead, 1, true};
    size_t length;
    char32_t code;
    unsigned char secondMin = 0x80, secondMax = 0xBF; // excludes overlong forms and surrogates
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
        if (lead == 0xE0)
            secondMin = 0xA0;
        if (lead == 0xED)
            secondMax = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
        if (lead == 0xF0)
            secondMin = 0x90;
        if (lead == 0xF4)
            secondMax = 0x8F;
    } else {
        return invalid;
    }
    if (left < length || at(1) < secondMin || at(1) > secondMax)
        return invalid;
    for (size_t i = 1; i < length; ++i) {
        if (!isContinuation(at(i)))
            return invalid;
        code = (code << 6) | (at(i) & 0x3F);
    }
    return {code, length, true};
}

std::string_view trimSpaces(std::string_view text) {
    if (!text.empty() && text.front() != ' ' && text.back() != ' ')
        return text; // most names
    size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

std::string lowerCase(std::string_view text) {
    // The ASCII beginning (most texts whole) lowered in place, a byte at a
    // time without a branch; the rest a character at a time.
    std::string out(text);
    size_t ascii = 0;
    while (ascii < out.size() && static_cast<unsigned char>(out[ascii]) < 0x80)
        ++ascii;
    std::transform(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(ascii), out.begin(),
                   [](char c) { return asciiLower(static_cast<unsigned char>(c)); });
    if (ascii == out.size())
        return out;
    out.resize(ascii);
    for (size_t position = ascii; position < text.size();)
        position += appendLowered(out, text, position);
    return out;
}

namespace {

// Goes on from a byte position where as many characters lie before it.
template <typename Out>
void buildKey(std::string_view trimmedName, Out& key, size_t position = 0) {
    for (size_t characters = position; position < trimmedName.size() && characters < KeyCharacters; ++characters)
        position += appendLowered(key, trimmedName, position);
    while (key.size() > 0 && key.back() == ' ')
        key.pop_back();
}

} // namespace

void makeKey(std::string_view trimmedName, std::string& key) {
    key.clear();
    buildKey(trimmedName, key);
}

namespace {

constexpr uint64_t EachByte = 0x0101010101010101;

// Eight ASCII bytes lower-cased at once, all in one word; false, writing
// nothing, when one of them is no ASCII.
bool lowerEightAscii(const char* from, char* to) {
    uint64_t bytes;
    std::memcpy(&bytes, from, 8);
    if (bytes & EachByte * 0x80)
        return false;
    // With no byte above 0x7F nothing carries into the next byte: each sum's
    // high bit tells whether its byte lies beyond 'Z', or from 'A' on.
    const uint64_t beyondZ = bytes + EachByte * (0x7F - 'Z');
    const uint64_t fromA = bytes + EachByte * (0x80 - 'A');
    const uint64_t capitals = fromA & ~beyondZ & EachByte * 0x80;
    bytes |= capitals >> 2; // 0x20 on each capital
    std::memcpy(to, &bytes, 8);
    return true;
}

} // namespace

namespace {

// A key being written at a place with room for it: what building it needs.
struct KeyWriter {
    char* bytes;
    size_t length;

    size_t size() const { return length; }
    char back() const { return bytes[length - 1]; }
    void push_back(char c) { bytes[length++] = c; }
    void pop_back() { --length; }
};

} // namespace

size_t writeKey(std::string_view trimmedName, char* out) {
    // Most names are ASCII, a byte a character: lower-cased without decoding.
    const size_t ascii = std::min(trimmedName.size(), KeyCharacters);
    size_t length = 0;
    while (length + 8 <= ascii && lowerEightAscii(trimmedName.data() + length, out + length))
        length += 8;
    // The last few bytes as the last eight, again lowering some already
    // lowered: when those are ASCII too, the whole beginning was.
    if (length < ascii && length + 8 > ascii && ascii >= 8 &&
        lowerEightAscii(trimmedName.data() + ascii - 8, out + ascii - 8))
        length = ascii;
    for (; length < ascii && static_cast<unsigned char>(trimmedName[length]) < 0x80; ++length)
        out[length] = asciiLower(static_cast<unsigned char>(trimmedName[length]));
    KeyWriter key{out, length};
    buildKey(trimmedName, key, length);
    return key.length;
}

int compareKeys(std::string_view a, std::string_view b) {
    const size_t common = std::min(a.size(), b.size());
    if (int c = common ? std::memcmp(a.data(), b.data(), common) : 0)
        return c;
    if (a.size() == b.size())
        return 0;
    // The shorter key goes on with spaces: the first other character of the
    // longer one decides.
    const bool aLonger = a.size() > b.size();
    for (unsigned char c : (aLonger ? a : b).substr(common))
        if (c != ' ')
            return (c > ' ') == aLonger ? 1 : -1;
    return 0;
}

} // namespace storekey
