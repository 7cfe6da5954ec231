/*
 * Makes single-colour test pictures in memory with Magick++ and builds PNG chunks by hand. A
 * picture goes from solid through encode to become file bytes, while pngChunk frames its data with
 * two numbers from putBig32.
 */
#include "imageserver/tests/PictureFixtures.h"

#include <zlib.h>

namespace lumexatest {

Magick::Image solid(size_t width, size_t height, const std::string& color) {
    Magick::InitializeMagick(nullptr);
    Magick::Image image(Magick::Geometry(width, height), Magick::Color(color));
    return image;
}

std::string encode(Magick::Image image, const std::string& format) {
    image.magick(format);
    Magick::Blob blob;
    image.write(&blob);
    return std::string(static_cast<const char*>(blob.data()), blob.length());
}

std::string png(size_t width, size_t height, const std::string& color) {
    return encode(solid(width, height, color), "PNG");
}

void putBig32(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((value >> shift) & 0xFF);
}

std::string pngChunk(const std::string& type, const std::string& data) {
    std::string chunk;
    putBig32(chunk, static_cast<uint32_t>(data.size()));
    chunk += type + data;
    // The check sum covers the type and the data but not the 4 length bytes, hence the + 4 and -
    // 4.
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(chunk.data() + 4), static_cast<uInt>(chunk.size() - 4));
    putBig32(chunk, static_cast<uint32_t>(crc));
    return chunk;
}

} // namespace lumexatest
