#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// zlib result codes as the compression members return them.
enum ZlibResult : int32_t {
    ZlibOk = 0,
    ZlibStreamError = -2,
    ZlibDataError = -3,
    ZlibMemError = -4,
    ZlibBufError = -5,
};

// The compression service behind the design container: zlib's one-shot
// compress (default level) and uncompress on byte lists and texts (one
// character per byte). Each member replaces its argument by the bytes zlib
// produced (as many as it reported, also after a failure) and returns
// zlib's result code.
//
// Output buffers are sized as stored containers expect: n + 1 % + 12 bytes
// for compressing n bytes, OrigSize + 1 % + 12 for decompressing, rounded
// half to even; a stream whose plain data is longer than that fails with
// ZlibBufError.
class ZuvavuvoVOd {
public:
    int32_t CompressData(std::vector<uint8_t>& TheData) const;
    int32_t CompressString(std::string& TheString) const;
    int32_t DecompressData(std::vector<uint8_t>& TheData, int32_t OrigSize) const;
    int32_t DecompressString(std::string& TheString, int32_t OrigSize) const;
    // The plain text of a stream that holds exactly length bytes, written
    // straight into the result; none for any other stream.
    std::optional<std::string> DecompressExactly(std::string_view packed, size_t length) const;

    // n + n x 0.01 + 12, rounded half to even; 0 for sizes that give less.
    static size_t OutputBufferSize(double n);
};
