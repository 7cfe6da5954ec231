// The largest pictures the server takes, in formats whose bytes for them
// outgrow what ImageMagick's in-memory encoding can hold (it grows by
// doubling, to 256 MiB at most): PSD holds a 16-bit picture twice, MIFF and
// SGI every sample as it is. Written as image data (imh07) and as a file
// (imh02), each comes whole and reads back; ImageMagick's writer ended the
// process on such pictures.
#include "imageserver/tests/LumexaFixture.h"
#include "imageserver/tests/WrittenFormats.h"

#include "testsupport/TempDir.h"

#include <gtest/gtest.h>
#include <zlib.h>

using namespace lumexatest;

namespace {

enum class Way { ImageData, File };

struct LargeCase {
    const char* format;
    Size size;
    Way way;
};

std::string caseName(const LargeCase& c) {
    return std::string(c.format) + "_" + sizeName(c.size) + (c.way == Way::File ? "_imh02" : "_imh07");
}

void PrintTo(const LargeCase& c, std::ostream* out) { *out << caseName(c); }

// A camera's photo, and the widest and the tallest the limits allow.
const LargeCase kCases[] = {
    {"PSD", {6000, 4000}, Way::ImageData},   {"PSD", {6000, 4000}, Way::File},
    {"MIFF", {16000, 2097}, Way::ImageData}, {"MIFF", {16000, 2097}, Way::File},
    {"SGI", {2097, 16000}, Way::ImageData},  {"SGI", {2097, 16000}, Way::File},
};

// A PNG of 16-bit samples that change from pixel to pixel (made by hand:
// the fixtures' way takes a minute at this size), so that no format's
// compression makes much less of it.
std::string gradientPng(Size size) {
    const auto [width, height] = size;
    std::string header;
    putBig32(header, static_cast<uint32_t>(width));
    putBig32(header, static_cast<uint32_t>(height));
    header += std::string("\x10\x02\x00\x00\x00", 5); // 16 bits, RGB
    z_stream stream{};
    deflateInit(&stream, 1);
    std::string row(1 + width * 6, '\0'), compressed;
    std::string piece(1 << 20, '\0');
    for (size_t y = 0; y < height; ++y) {
        for (size_t x = 0; x < width; ++x)
            for (size_t channel = 0; channel < 3; ++channel) {
                const auto sample = static_cast<uint16_t>(channel == 0 ? x * 65535 / width
                                                          : channel == 1 ? y * 65535 / height
                                                                         : (x * 7919 + y * 104729) % 65536);
                row[1 + x * 6 + channel * 2] = static_cast<char>(sample >> 8);
                row[2 + x * 6 + channel * 2] = static_cast<char>(sample & 0xFF);
            }
        stream.next_in = reinterpret_cast<Bytef*>(row.data());
        stream.avail_in = static_cast<uInt>(row.size());
        const int flush = y + 1 == height ? Z_FINISH : Z_NO_FLUSH;
        do {
            stream.next_out = reinterpret_cast<Bytef*>(piece.data());
            stream.avail_out = static_cast<uInt>(piece.size());
            deflate(&stream, flush);
            compressed.append(piece.data(), piece.size() - stream.avail_out);
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    return std::string("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + pngChunk("IDAT", compressed) +
           pngChunk("IEND", "");
}

class LargeFormat : public testing::TestWithParam<LargeCase> {};

} // namespace

TEST_P(LargeFormat, IsWrittenWholeAndReadsBack) {
    const LargeCase& c = GetParam();
    const std::string source = gradientPng(c.size);
    testsupport::TempDir dir;
    const std::string path = fileFor(writtenFormat(c.format), dir.path(), "written");
    if (c.way == Way::ImageData) {
        const std::string written = call("imh07", {100, length(source), std::string_view(c.format), sv(source)});
        ASSERT_FALSE(isErrorResult(written)) << written;
        testsupport::writeFile(path, written);
    } else {
        ASSERT_EQ(call("imh02", {length(source), sv(path), sv(source), 100}), "");
    }
    // Whole: at least a byte a sample; and its size.
    EXPECT_GE(std::filesystem::file_size(path), c.size.first * c.size.second * 3);
    const std::string info = call("imh12", {0, sv(path)});
    EXPECT_EQ(infoValue(info, "width"), std::to_string(c.size.first)) << info;
    EXPECT_EQ(infoValue(info, "height"), std::to_string(c.size.second)) << info;
    // Read whole: the pixels' signature.
    const std::string signature = call("imh11", {sv(path)});
    EXPECT_FALSE(isErrorResult(signature)) << signature;
    EXPECT_EQ(signature.size(), 64u) << signature;
}

INSTANTIATE_TEST_SUITE_P(LumexaLargeFormats, LargeFormat, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<LargeCase>& info) { return caseName(info.param); });
