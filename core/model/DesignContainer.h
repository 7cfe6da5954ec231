#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The design container in which designs and art work are stored and
// exchanged: the signature "VJdes1.0", the plain text's length as eight
// decimal digits, then the zlib stream of the text.
namespace modMain {

inline constexpr std::string_view DesignSignature = "VJdes1.0";
inline constexpr size_t DesignLengthDigits = 8;
// The longest plain text a container may declare: twice the largest
// (150 x 150) design, so a damaged or hostile length cannot make us allocate
// without bound.
inline constexpr size_t MaxDesignTextLength = size_t(1) << 20;

// The container of the text. Text that cannot be packed (compression failed,
// or longer than MaxDesignTextLength) is returned as it is, which
// UnpackDesign passes through.
std::string PackDesign(const std::string& text);

// The plain text of a container; text without the exact signature unchanged.
// A damaged container gives the empty text: a length field that is not
// eight digits, a length above MaxDesignTextLength, a stream that does not
// decompress to exactly the declared length.
std::string UnpackDesign(const std::string& text);

} // namespace modMain
