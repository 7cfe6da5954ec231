/*
 * Checks two layers: the zlib wrapper that compresses strings and byte vectors in place, and the
 * design container that puts a signature and a decimal length before such a stream. The
 * compression tests fix how large an output buffer an expected size gives, since that decides when
 * decompressing fails. The container tests then cover the layout, plain text passing through,
 * damaged input giving the empty text, and the length limit.
 */
#include "core/model/Compression.h"
#include "core/model/DesignContainer.h"

#include <gtest/gtest.h>
#include <random>

using modMain::PackDesign;
using modMain::UnpackDesign;

namespace {

std::string somePattern() {
    std::string text = "Width=3\r\nHeight=2";
    for (int row = 1; row <= 2; ++row)
        text += "\r\nRow" + std::to_string(row) + "=#FF0000,#00FF00,#0000FF";
    return text;
}

std::string randomBytes(size_t n) {
    // The fixed seed gives the same bytes in each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::string bytes(n, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random());
    return bytes;
}

} // namespace

TEST(Compression, BufferSizesRoundHalfToEven) {
    // The size is the length plus one percent plus 12: 50 gives 62.5 and 150 gives 163.5, which
    // round to the even 62 and 164; -100 would give -89 and is held at 0.
    EXPECT_EQ(ZuvavuvoVOd::OutputBufferSize(50), 62u);
    EXPECT_EQ(ZuvavuvoVOd::OutputBufferSize(150), 164u);
    EXPECT_EQ(ZuvavuvoVOd::OutputBufferSize(0), 12u);
    EXPECT_EQ(ZuvavuvoVOd::OutputBufferSize(-100), 0u);
}

TEST(Compression, RoundTripOfBytesAndText) {
    const std::string original = randomBytes(1000); // incompressible: the buffer still holds it
    std::string text = original;
    ASSERT_EQ(ZuvavuvoVOd().CompressString(text), ZlibOk);
    std::vector<uint8_t> data(text.begin(), text.end());
    ASSERT_EQ(ZuvavuvoVOd().DecompressData(data, 1000), ZlibOk);
    EXPECT_EQ(std::string(data.begin(), data.end()), original);

    // Compressing the bytes again must give what CompressString gave, so the string and the vector
    // forms are interchangeable.
    ASSERT_EQ(ZuvavuvoVOd().CompressData(data), ZlibOk);
    EXPECT_EQ(std::string(data.begin(), data.end()), text);
}

TEST(Compression, DecompressAllowsOnePercentAndTwelveBytesOverTheExpectedSize) {
    std::string packed(1000, 'x');
    ZuvavuvoVOd().CompressString(packed);

    std::string roomy = packed;
    EXPECT_EQ(ZuvavuvoVOd().DecompressString(roomy, 990), ZlibOk); // buffer 1012
    EXPECT_EQ(roomy, std::string(1000, 'x'));

    // 900 expected bytes give 909 + 12 = 921 of room, too little for 1000; the argument is
    // overwritten even though the call fails.
    std::string tight = packed;
    EXPECT_EQ(ZuvavuvoVOd().DecompressString(tight, 900), ZlibBufError); // buffer 921
    EXPECT_EQ(tight, std::string(921, 'x'));                             // what zlib wrote

    std::string damaged = packed;
    // The first byte of a zlib stream names the compression method, and 0 is not a valid one.
    damaged[0] = 0;
    EXPECT_EQ(ZuvavuvoVOd().DecompressString(damaged, 1000), ZlibDataError);
}

TEST(DesignContainer, PackedLayoutAndRoundTrip) {
    const std::string pattern = somePattern();
    const std::string packed = PackDesign(pattern);
    // The first two lines take 17 bytes with the break between them, and each of the two rows 30
    // with its leading break.
    ASSERT_EQ(pattern.size(), 77u);
    // Eight bytes of signature, "VJdes1.0", then the unpacked length in eight decimal digits.
    EXPECT_EQ(packed.substr(0, 16), "VJdes1.000000077");
    EXPECT_EQ(static_cast<uint8_t>(packed[16]), 0x78); // zlib header
    EXPECT_EQ(UnpackDesign(packed), pattern);

    const std::string binary = randomBytes(5000);
    EXPECT_EQ(UnpackDesign(PackDesign(binary)), binary);
}

TEST(DesignContainer, EmptyTextPacksToTheEmptyStream) {
    const std::string packed = PackDesign("");
    EXPECT_EQ(packed.substr(0, 16), "VJdes1.000000000");
    // An empty zlib stream still has a two-byte header, a two-byte final block and a four-byte
    // checksum.
    EXPECT_EQ(packed.size(), 16u + 8u);
    EXPECT_EQ(UnpackDesign(packed), "");
}

TEST(DesignContainer, TextWithoutTheExactSignaturePassesThrough) {
    for (const std::string& text :
         {somePattern(), std::string("vjdes1.000000005xxxxx"), std::string("VJdes"), std::string()})
        EXPECT_EQ(UnpackDesign(text), text);
}

TEST(DesignContainer, DamagedContainersUnpackToTheEmptyText) {
    const std::string pattern = somePattern();
    const std::string packed = PackDesign(pattern);
    const std::string body = packed.substr(16);
    // The stream is whole and holds 77 bytes, but the header declares 10.
    const std::string wrongLength = "VJdes1.0" + std::string("00000010") + body;
    const std::string longerLength = "VJdes1.0" + std::to_string(10000000 + pattern.size() + 1).substr(1) + body;
    const std::string cases[] = {
        packed.substr(0, packed.size() - 5), // stream cut short
        "VJdes1.0",                          // no length field
        "VJdes1.0000001",                    // length field cut short
        "VJdes1.0 0000050" + body,           // not eight digits
        "VJdes1.0-0000050" + body,
        "VJdes1.00000x050" + body,
        "VJdes1.099999999" + body, // declared length above the limit
        "VJdes1.001048577" + body,
        wrongLength,  // the stream holds more than declared
        longerLength, // ...or less
    };
    for (const std::string& damaged : cases)
        EXPECT_EQ(UnpackDesign(damaged), "") << damaged.substr(0, 16);
}

TEST(DesignContainer, TextTooLongToUnpackIsKeptPlain) {
    // One byte over the limit is enough for PackDesign to hand the text back unchanged; a text of
    // exactly the limit must still survive the round trip.
    const std::string huge(modMain::MaxDesignTextLength + 1, 'a');
    EXPECT_EQ(PackDesign(huge), huge);
    const std::string largest(modMain::MaxDesignTextLength, 'a');
    EXPECT_EQ(UnpackDesign(PackDesign(largest)), largest);
}
