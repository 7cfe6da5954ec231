/*
 * Wraps zlib's one-shot calls for byte lists and texts. The in-place members share two templates,
 * which size a buffer, let zlib fill it, trim it and swap it into the argument whatever the result
 * code. DecompressExactly instead leaves its input alone and accepts only the expected length.
 */
#include "core/model/Compression.h"

#include <cmath>
#include <zlib.h>

namespace {

template <typename Bytes>
int32_t compressInPlace(Bytes& data) {
    Bytes output(ZuvavuvoVOd::OutputBufferSize(static_cast<double>(data.size())), 0);
    // Goes in as the buffer's capacity and comes back as the count of bytes zlib wrote.
    uLongf written = output.size();
    const int code = compress(reinterpret_cast<Bytef*>(output.data()), &written,
                              reinterpret_cast<const Bytef*>(data.data()), data.size());
    // The cap keeps resize from ever growing the buffer, whatever count zlib reports.
    output.resize(std::min<size_t>(written, output.size()));
    data = std::move(output);
    return code;
}

template <typename Bytes>
int32_t decompressInPlace(Bytes& data, int32_t origSize) {
    Bytes output(ZuvavuvoVOd::OutputBufferSize(origSize), 0);
    uLongf written = output.size();
    const int code = uncompress(reinterpret_cast<Bytef*>(output.data()), &written,
                                reinterpret_cast<const Bytef*>(data.data()), data.size());
    output.resize(std::min<size_t>(written, output.size()));
    data = std::move(output);
    return code;
}

} // namespace

size_t ZuvavuvoVOd::OutputBufferSize(double n) {
    // For 50 bytes, 50 + 0.5 + 12 = 62.5 rounds to the even 62; for 150, 163.5 gives 164.
    const double size = std::nearbyint(n + n * 0.01 + 12);
    // Tested before the cast, since converting a negative double to size_t is undefined; an
    // OrigSize of -100 gives 0.
    return size > 0 ? static_cast<size_t>(size) : 0;
}

int32_t ZuvavuvoVOd::CompressData(std::vector<uint8_t>& TheData) const { return compressInPlace(TheData); }
int32_t ZuvavuvoVOd::CompressString(std::string& TheString) const { return compressInPlace(TheString); }

int32_t ZuvavuvoVOd::DecompressData(std::vector<uint8_t>& TheData, int32_t OrigSize) const {
    return decompressInPlace(TheData, OrigSize);
}

int32_t ZuvavuvoVOd::DecompressString(std::string& TheString, int32_t OrigSize) const {
    return decompressInPlace(TheString, OrigSize);
}

std::optional<std::string> ZuvavuvoVOd::DecompressExactly(std::string_view packed, size_t length) const {
    std::string plain(length, '\0');
    uLongf written = length;
    if (uncompress(reinterpret_cast<Bytef*>(plain.data()), &written, reinterpret_cast<const Bytef*>(packed.data()),
                   packed.size()) != Z_OK ||
        written != length)
        return std::nullopt;
    return plain;
}
