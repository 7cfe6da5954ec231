#include "imageserver/MetadataScan.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <zlib.h>

namespace lumexa {

namespace {

uint32_t big32(std::string_view bytes, size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

uint32_t big16(std::string_view bytes, size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(bytes[at])) << 8 |
           static_cast<unsigned char>(bytes[at + 1]);
}

std::string tooMuchMetadata() {
    return "A picture may carry at most " + std::to_string(kMostMetadataBytes >> 20) +
           " MiB of text, comments and profiles";
}

// The bytes zlib data unpacks into, counted up to `most` (one past it when
// there are more); as far as the data goes when it is damaged.
size_t unpackedSize(std::string_view packed, size_t most) {
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return most + 1;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    stream.avail_in = static_cast<uInt>(std::min<size_t>(packed.size(), UINT32_MAX));
    std::array<Bytef, 64 * 1024> out{};
    size_t total = 0;
    int status = Z_OK;
    while (status == Z_OK && total <= most) {
        stream.next_out = out.data();
        stream.avail_out = static_cast<uInt>(out.size());
        status = inflate(&stream, Z_NO_FLUSH);
        total += out.size() - stream.avail_out;
        if (status == Z_OK && stream.avail_out == out.size() && stream.avail_in == 0)
            break; // the data ends early
    }
    inflateEnd(&stream);
    return std::min(total, most + 1);
}

// The ancillary chunks of a PNG, MNG or JNG (their type's first letter is
// small; an animated PNG's frames aside): text and profiles as they unpack,
// and anything else as it is. `end` is the chunk that ends the file.
std::optional<std::string> pngBomb(std::string_view bytes, std::string_view end) {
    size_t metadata = 0, chunks = 0;
    for (size_t at = 8; at + 12 <= bytes.size();) {
        const uint32_t length = big32(bytes, at);
        const std::string_view type = bytes.substr(at + 4, 4);
        if (length > bytes.size() - at - 12)
            break;
        const std::string_view data = bytes.substr(at + 8, length);
        at += 12 + static_cast<size_t>(length);
        if (type == end)
            break;
        if (!(type[0] >= 'a' && type[0] <= 'z') || type == "fdAT")
            continue;
        if (++chunks > kMostPngChunks)
            return "A PNG picture may hold at most " + std::to_string(kMostPngChunks) + " ancillary chunks";
        // A keyword, then for the compressed kinds a method byte (and for
        // iTXt a flag, then a language and a translated keyword) before the
        // packed text.
        const size_t keyword = data.find('\0');
        std::string_view packed;
        if (keyword != std::string_view::npos && (type == "zTXt" || type == "iCCP"))
            packed = data.substr(std::min(data.size(), keyword + 2));
        if (keyword != std::string_view::npos && type == "iTXt" && keyword + 1 < data.size() && data[keyword + 1] != 0) {
            const size_t language = data.find('\0', std::min(data.size(), keyword + 3));
            const size_t translated = language == std::string_view::npos ? language : data.find('\0', language + 1);
            if (translated != std::string_view::npos)
                packed = data.substr(translated + 1);
        }
        const size_t room = kMostMetadataBytes - metadata;
        metadata += packed.empty() ? std::min<size_t>(data.size(), room + 1) : unpackedSize(packed, room);
        if (metadata > kMostMetadataBytes)
            return tooMuchMetadata();
    }
    return std::nullopt;
}

// A GIF's extensions: comments, application data (profiles among them)
// and plain text, sub-block by sub-block.
std::optional<std::string> gifBomb(std::string_view bytes) {
    if (bytes.size() < 13)
        return std::nullopt;
    const auto flags = static_cast<unsigned char>(bytes[10]);
    size_t at = 13 + ((flags & 0x80) ? 3 * (size_t{2} << (flags & 7)) : 0);
    size_t metadata = 0;
    // Sub-blocks from `at` to their terminator; their sizes added to
    // `count` when given.
    const auto subBlocks = [&](size_t* count) {
        while (at < bytes.size()) {
            const auto size = static_cast<unsigned char>(bytes[at++]);
            if (size == 0)
                return;
            if (count)
                *count += size;
            at += size;
        }
    };
    while (at < bytes.size()) {
        const char block = bytes[at++];
        if (block == 0x21 && at < bytes.size()) {
            const auto label = static_cast<unsigned char>(bytes[at++]);
            subBlocks(label == 0xFE || label == 0xFF || label == 0x01 ? &metadata : nullptr);
            if (metadata > kMostMetadataBytes)
                return tooMuchMetadata();
        } else if (block == 0x2C && at + 9 <= bytes.size()) {
            const auto imageFlags = static_cast<unsigned char>(bytes[at + 8]);
            at += 9 + ((imageFlags & 0x80) ? 3 * (size_t{2} << (imageFlags & 7)) : 0) + 1;
            subBlocks(nullptr);
        } else {
            break; // the trailer, or what the reader will report
        }
    }
    return std::nullopt;
}

// A JPEG's application segments (EXIF, XMP, ICC and IPTC profiles among
// them) and comments, between its scans too.
std::optional<std::string> jpegBomb(std::string_view bytes) {
    size_t metadata = 0;
    for (size_t at = 2; at + 4 <= bytes.size();) {
        if (static_cast<unsigned char>(bytes[at]) != 0xFF) {
            at = bytes.find('\xFF', at); // past entropy-coded data of a scan
            if (at == std::string_view::npos)
                break;
            continue;
        }
        const auto marker = static_cast<unsigned char>(bytes[at + 1]);
        if (marker == 0xD9)
            break;
        if (marker == 0x00 || marker == 0xFF || (marker >= 0xD0 && marker <= 0xD8) || marker == 0x01) {
            ++at; // stuffed byte, fill, restart or a marker without a length
            continue;
        }
        const uint32_t length = big16(bytes, at + 2);
        if ((marker >= 0xE0 && marker <= 0xEF) || marker == 0xFE) {
            metadata += length;
            if (metadata > kMostMetadataBytes)
                return tooMuchMetadata();
        }
        at += 2 + std::max<uint32_t>(length, 2);
    }
    return std::nullopt;
}


} // namespace

std::optional<std::string> metadataBomb(std::string_view format, std::string_view bytes) {
    if (format.starts_with("PNG") || format == "JNG")
        return pngBomb(bytes, "IEND");
    if (format == "MNG")
        return pngBomb(bytes, "MEND");
    if (format == "GIF" || format == "GIF87")
        return gifBomb(bytes);
    if (format == "JPEG" || format == "JPG" || format == "JPE" || format == "PJPEG")
        return jpegBomb(bytes);
    return std::nullopt;
}

} // namespace lumexa
