#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Whole numbers of seven bits a byte, the low bits first, the top bit of
// every byte but the last set: small numbers take one byte. The packed forms
// of the undo history write their counts and indexes so.
namespace varint {

template <typename Unsigned>
size_t size(Unsigned value) {
    size_t bytes = 1;
    for (; value >= 0x80; value >>= 7)
        ++bytes;
    return bytes;
}

template <typename Unsigned>
void append(std::vector<uint8_t>& out, Unsigned value) {
    for (; value >= 0x80; value >>= 7)
        out.push_back(static_cast<uint8_t>(value | 0x80));
    out.push_back(static_cast<uint8_t>(value));
}

// Reads one number written by append and moves past it.
template <typename Unsigned>
Unsigned read(const uint8_t*& at) {
    Unsigned value = 0;
    for (int shift = 0;; shift += 7) {
        const uint8_t byte = *at++;
        value |= static_cast<Unsigned>(byte & 0x7F) << shift;
        if (!(byte & 0x80))
            return value;
    }
}

} // namespace varint
