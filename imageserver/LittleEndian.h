#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace lumexa {

// The 32-bit little-endian number at `at` in file bytes (BMP headers).
inline uint32_t little32(std::string_view bytes, size_t at) {
    const auto byte = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + i])); };
    return byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
}

inline void putLittle32(std::string& bytes, size_t at, uint32_t value) {
    for (size_t i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

} // namespace lumexa
