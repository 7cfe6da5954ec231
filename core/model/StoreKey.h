#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// How a keyed store matches names: spaces around a name do not count, case
// does not count, and only the first 64 characters count. Names are UTF-8;
// bytes that are no valid UTF-8 are taken as they are, one character each.
namespace storekey {

inline constexpr size_t KeyCharacters = 64;

// One character of UTF-8 text starting at a byte position: its code point
// and length in bytes; a byte that starts no valid sequence is one
// character of its own with valid false and code = the byte's value.
struct Utf8Char {
    char32_t code;
    size_t length;
    bool valid;
};
Utf8Char nextUtf8Char(std::string_view text, size_t position);

// The text without leading and trailing spaces (only spaces).
std::string_view trimSpaces(std::string_view text);

// The text lower-cased character by character (simple Unicode case mapping).
std::string lowerCase(std::string_view text);

// The key of a trimmed name into `key`: lower-cased, cut to its first 64
// characters, trailing spaces dropped (they compare as padding anyway).
void makeKey(std::string_view trimmedName, std::string& key);

// Writes the key of a trimmed name at `out` and gives its length in bytes.
// Lower-casing gives at most four bytes a character: `out` has room for
// four bytes for each of the name's first 64 bytes.
size_t writeKey(std::string_view trimmedName, char* out);

// The key of a trimmed name held in place, without allocating.
class Key {
public:
    explicit Key(std::string_view trimmedName) : size_(writeKey(trimmedName, bytes_)) {}
    operator std::string_view() const { return {bytes_, size_}; }

private:
    char bytes_[KeyCharacters * 4];
    size_t size_;
};

// Orders two keys byte by byte as if both were padded with spaces to their
// full length, so "ab\t" < "ab" < "ab!". Negative, zero or positive.
int compareKeys(std::string_view a, std::string_view b);

} // namespace storekey
