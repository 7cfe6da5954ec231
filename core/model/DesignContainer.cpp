/*
 * Packs design text into a signed, length-prefixed zlib container and unpacks it again. Both
 * directions hold to the same length limit, and text that was never packed passes through
 * UnpackDesign untouched.
 */
#include "core/model/DesignContainer.h"

#include "core/model/Compression.h"

#include <algorithm>
#include <cstdio>

namespace modMain {

std::string PackDesign(const std::string& text) {
    if (text.size() > MaxDesignTextLength)
        return text;
    // Compresses a copy, because CompressString overwrites its argument even when it fails.
    std::string packed = text;
    if (ZuvavuvoVOd().CompressString(packed) != ZlibOk)
        return text;
    char length[24];
    // The limit above keeps this to exactly eight digits: 300 becomes "00000300" and 1048576
    // becomes "01048576".
    std::snprintf(length, sizeof length, "%08zu", text.size());
    return std::string(DesignSignature) + length + packed;
}

std::string UnpackDesign(const std::string& text) {
    if (text.compare(0, DesignSignature.size(), DesignSignature) != 0)
        return text;
    const size_t bodyStart = DesignSignature.size() + DesignLengthDigits;
    if (text.size() < bodyStart)
        return {};
    const std::string_view field(text.data() + DesignSignature.size(), DesignLengthDigits);
    // Plain digits only, so a sign or a blank in the field counts as damage.
    if (!std::all_of(field.begin(), field.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return {};
    // Eight digits reach at most 99999999, so the sum cannot overflow.
    size_t length = 0;
    for (char digit : field)
        length = length * 10 + static_cast<size_t>(digit - '0');
    if (length > MaxDesignTextLength)
        return {};
    // Straight from the text into a result of the length it names: no copy
    // of the stream, no room beyond the plain text.
    return ZuvavuvoVOd().DecompressExactly(std::string_view(text).substr(bodyStart), length).value_or(std::string());
}

} // namespace modMain
