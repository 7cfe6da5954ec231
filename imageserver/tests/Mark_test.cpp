// Watermarks, hidden pictures and signatures: imh04, imh05, imh06, imh11.
#include "imageserver/tests/LumexaFixture.h"

#include "testsupport/TempDir.h"

#include <gtest/gtest.h>

using namespace lumexatest;

namespace {

// Only cover has no default, so each use must set it, and the string it points to must outlive the
// call. With the defaults a 4x4 mark covers x 2 to 5 and y 3 to 6, which the pixel probes in the
// tests rely on.
struct Mark {
    const std::string* cover;
    std::string mark{};
    int32_t markType = 1;
    int32_t markX = 2, markY = 3;
    int32_t transparency = 0;
    std::string stegano{};
    std::string overlay{};
    int32_t overlayLength = -1; // -1: the overlay's own length
    int32_t markLength = -1;
    int32_t steganoLength = -1;
};

std::string watermark(const Mark& m) {
    // A given length of 0 or more is sent as it stands, even when it disagrees with the bytes, so
    // a test can pass "junk" with length 0. Only a negative value falls back to the real length.
    auto lengthOr = [](int32_t given, const std::string& bytes) { return given >= 0 ? given : length(bytes); };
    // imh04 takes the four byte strings first and then their four lengths in the same order:
    // cover, mark, stegano, overlay. Swapping two of either group would still compile.
    return call("imh04", {sv(*m.cover), sv(m.mark), sv(m.stegano), sv(m.overlay), length(*m.cover),
                          lengthOr(m.markLength, m.mark), lengthOr(m.steganoLength, m.stegano),
                          lengthOr(m.overlayLength, m.overlay), m.markType, m.markX, m.markY, m.transparency});
}

// Distinct grey levels: what steganography keeps of a picture is its grey.
Magick::Image greys(size_t width, size_t height) {
    Magick::Image image = solid(width, height, "black");
    // Magick++ images share their pixels by reference until one is modified, so this gives the
    // image its own before they are written.
    image.modifyImage();
    for (size_t y = 0; y < height; ++y)
        for (size_t x = 0; x < width; ++x) {
            // The factor 257 spreads an 8-bit level over 16 bits: 255 becomes 65535, and x=1, y=0
            // gives 42, stored as 10794. As 37 is odd, no level repeats within a row of up to 256
            // pixels, so shifted or swapped pixels show up.
            auto level = static_cast<MagickCore::Quantum>(((x * 37 + y * 91 + 5) % 256) * 257);
            image.pixelColor(x, y, Magick::Color(level, level, level, 0));
        }
    return image;
}

// Repeats the formula in greys, so the two must change together. A failed ASSERT leaves only this
// helper: the calling test is marked as failed but runs on.
void expectGreysCameBack(const std::string& recovered, size_t width, size_t height) {
    // The size is settled first, so that the loops below never ask for a pixel outside the
    // recovered picture.
    ASSERT_EQ(sizeOf(recovered), std::make_pair(width, height));
    for (size_t y = 0; y < height; ++y)
        for (size_t x = 0; x < width; ++x) {
            // The level is compared in 8 bits, as Rgb8 holds it, hence no factor of 257 here.
            int level = static_cast<int>((x * 37 + y * 91 + 5) % 256);
            ASSERT_EQ(pixelAt(recovered, x, y), (Rgb8{level, level, level})) << x << "," << y;
        }
}

} // namespace

TEST(LumexaWatermark, EachStyleStampsTheMarkInsideItsRectangleOnly) {
    const std::string cover = png(10, 10, "#C08040");
    const std::string grey = png(4, 4, "#808080");
    const Rgb8 coverColour{0xC0, 0x80, 0x40};
    struct Case {
        int32_t markType;
        Rgb8 inside;
        int tolerance;
    };
    // Worked for red: style 0 gives C0 - 7F = 41, style 2 gives C0 * 80 / FF = 60, and style 3
    // gives (C0 + 80) / 2 = A0, all in hex. The tolerance of 1 leaves room for rounding. Style 1
    // copies the mark, so it has to match exactly.
    const Case cases[] = {
        {0, {0x41, 0x01, 0x3F}, 1}, // negated mark (#7F7F7F), difference
        {1, {0x80, 0x80, 0x80}, 0}, // over
        {2, {0x60, 0x40, 0x20}, 1}, // bump map: the cover times the mark's grey
        {3, {0xA0, 0x80, 0x60}, 1}, // threshold: halfway where they differ enough
        {4, {0xA0, 0x80, 0x60}, 1}, // the same with the negated mark
        {6, coverColour, 0},        // no such style: nothing stamped
        {-1, coverColour, 0},
    };
    for (const auto& c : cases) {
        std::string result = watermark({.cover = &cover, .mark = grey, .markType = c.markType});
        ASSERT_FALSE(isErrorResult(result)) << c.markType << ": " << result;
        EXPECT_TRUE(near(pixelAt(result, 3, 4), c.inside, c.tolerance))
            << "style " << c.markType << ": " << pixelAt(result, 3, 4);
        // The first four points lie one pixel outside the rectangle, to its left, above it, to its
        // right and below it, so a mark placed one off in any direction is noticed. The last is
        // the far corner.
        for (auto [x, y] : {std::pair{1, 3}, {2, 2}, {6, 4}, {3, 7}, {9, 9}})
            EXPECT_EQ(pixelAt(result, x, y), coverColour) << "style " << c.markType << " at " << x << "," << y;
    }
    // Stamp: the mark shaded in grey, laid over.
    Rgb8 stamped = pixelAt(watermark({.cover = &cover, .mark = grey, .markType = 5}), 3, 4);
    // The exact shade is left open: the pixel only has to be a neutral grey and no longer the
    // cover's colour.
    EXPECT_TRUE(stamped.red == stamped.green && stamped.green == stamped.blue) << stamped;
    EXPECT_NE(stamped, coverColour);
}

TEST(LumexaWatermark, TransparencyIsAPercentageOfFullOpacity) {
    const std::string cover = png(10, 10, "#000000");
    const std::string white = png(4, 4, "#FFFFFF");
    struct Case {
        int32_t transparency;
        int expected; // opacity 0 opaque ... 255 transparent: 50% is 127, showing 128 of the mark
    };
    // With a white mark on black, the channel value is the share of the mark that shows. 50% gives
    // 50 * 255 / 100 = 127 after truncation, leaving 255 - 127 = 128; 1% gives 2, leaving 253.
    const Case cases[] = {{0, 255}, {50, 128}, {100, 0}, {1, 253}};
    for (const auto& c : cases) {
        std::string result = watermark({.cover = &cover, .mark = white, .transparency = c.transparency});
        EXPECT_EQ(pixelAt(result, 3, 4), (Rgb8{c.expected, c.expected, c.expected})) << c.transparency;
    }
    // One step beyond each end of the range 0 to 100, both ends of which are accepted above.
    for (int32_t transparency : {-1, 101})
        EXPECT_TRUE(isErrorResult(watermark({.cover = &cover, .mark = white, .transparency = transparency})))
            << transparency;
}

TEST(LumexaWatermark, UnusedArgumentsAreNotDecodedAndBadOnesEndTheCall) {
    const std::string cover = png(10, 10, "#204060");
    const std::string jpeg = encode(solid(10, 10, "#204060"), "JPEG");
    // Length 0 (the program's empty texts) and an overlay of length 1 are never decoded.
    std::string plain = watermark({.cover = &jpeg,
                                   .mark = "junk",
                                   .stegano = "junk",
                                   .overlay = "x",
                                   .overlayLength = 1,
                                   .markLength = 0,
                                   .steganoLength = 0});
    ASSERT_FALSE(isErrorResult(plain)) << plain;
    // Although nothing is stamped, the picture is still encoded again: in the cover's own format
    // and at quality 100.
    EXPECT_EQ(decode(plain).magick(), "JPEG");
    EXPECT_EQ(decode(plain).quality(), 100u);

    const std::string overlay = png(3, 3, "#FF0000");
    // The empty mark gets length 0 through lengthOr, so the overlay acts alone. It covers x and y
    // 0 to 2 from the top left corner; were it moved by markX and markY, the pixel at 1,1 would
    // keep the cover's colour.
    std::string overlaid = watermark({.cover = &cover, .mark = "", .overlay = overlay});
    EXPECT_EQ(pixelAt(overlaid, 1, 1), (Rgb8{255, 0, 0}));
    EXPECT_EQ(pixelAt(overlaid, 5, 5), (Rgb8{0x20, 0x40, 0x60}));

    // A failing call must leave the process in the directory it started in, so the path is taken
    // before the call and compared after it.
    const std::filesystem::path before = std::filesystem::current_path();
    EXPECT_EQ(watermark({.cover = &cover, .mark = "junk!"}).substr(0, 9), "|_error_|");
    EXPECT_EQ(std::filesystem::current_path(), before);
    // The mark is empty in both calls, so the error can only come from the one argument that holds
    // junk.
    EXPECT_TRUE(isErrorResult(watermark({.cover = &cover, .mark = "", .stegano = "junk!"})));
    EXPECT_TRUE(isErrorResult(watermark({.cover = &cover, .mark = "", .overlay = "junk!"})));
}

TEST(LumexaWatermark, HiddenPictureIsKeptOrRefused) {
    testsupport::TempDir dir;
    const std::string carrierPng = png(20, 20, "#808080");
    const std::string carrierBmp = encode(solid(20, 20, "#808080"), "BMP");
    const std::string hidden = encode(greys(5, 5), "PNG");
    // 21 * 20 = 420 pixels, 20 more than the cover can take.
    const std::string tooLarge = encode(greys(21, 20), "PNG"); // a 20x20 cover carries 400 grey pixels

    std::string marked = watermark({.cover = &carrierPng, .mark = "", .stegano = hidden});
    ASSERT_FALSE(isErrorResult(marked)) << marked;
    // imh05 reads its carrier from a path, so the bytes returned by imh04 have to go through a
    // file first.
    testsupport::writeFile(dir.path() / "marked.png", marked);
    const std::string out = dir.file("recovered.png");
    // imh05 takes the height first and the width fifth. Both are 5 here, so a swap would go
    // unnoticed in this call.
    ASSERT_EQ(call("imh05", {5, sv(out), 100, std::string_view(""), 5, sv(dir.file("marked.png"))}), "");
    expectGreysCameBack(testsupport::readFile(out), 5, 5);

    // The hidden picture and the cover's pixels are the same as in the PNG case that succeeds;
    // only the cover's format differs, and the message has to say so.
    std::string lost = watermark({.cover = &carrierBmp, .mark = "", .stegano = hidden});
    EXPECT_TRUE(isErrorResult(lost));
    EXPECT_NE(lost.find("does not keep the hidden picture"), std::string::npos) << lost;
    std::string refused = watermark({.cover = &carrierPng, .mark = "", .stegano = tooLarge});
    EXPECT_NE(refused.find("larger than the 20x20 picture can carry"), std::string::npos) << refused;
}

TEST(LumexaStegano, HiddenPictureRoundTripsThroughFilesThatKeepIt) {
    testsupport::TempDir dir;
    // The carrier has 600 pixels, yet the tests expect 20x20 (400) to be kept and 21x20 (420) to
    // be refused, so the carrier's area is not the limit.
    testsupport::writeFile(dir.path() / "carrier.png", png(20, 30, "#C08040"));
    testsupport::writeFile(dir.path() / "hidden.png", encode(greys(20, 20), "PNG"));
    testsupport::writeFile(dir.path() / "large.png", encode(greys(21, 20), "PNG"));
    const std::string carrier = dir.file("carrier.png"), hidden = dir.file("hidden.png");

    struct Case {
        const char* result;
        bool kept;
    };
    // Formats that keep 16-bit samples exactly keep it; the others, and MPC
    // (which cannot be checked before it is written), are refused.
    const Case cases[] = {{"result.png", true},  {"result.tif", true},  {"result.miff", true},
                          {"result.bmp", false}, {"result.jpg", false}, {"result.mpc", false}};
    for (const auto& c : cases) {
        const std::string result = dir.file(c.result);
        // An old file stands at the result path beforehand, so a refusal can be seen to leave it
        // alone and a success has to replace it.
        testsupport::writeFile(result, "old");
        std::string answer = call("imh06", {sv(hidden), sv(result), 100, sv(carrier)});
        if (!c.kept) {
            EXPECT_TRUE(isErrorResult(answer)) << c.result;
            EXPECT_EQ(testsupport::readFile(result), "old") << c.result; // nothing replaced
            continue;
        }
        ASSERT_EQ(answer, "") << c.result;
        // Each format recovers to a name of its own, such as result.tif-hidden.png, so a file left
        // by an earlier case can't pass for this one's result.
        const std::string recovered = dir.file(std::string(c.result) + "-hidden.png");
        ASSERT_EQ(call("imh05", {20, sv(recovered), 100, std::string_view(""), 20, sv(result)}), "") << c.result;
        expectGreysCameBack(testsupport::readFile(recovered), 20, 20);
    }

    // The file the loop made for PNG serves as a good carrier for the size checks below, so there
    // the sizes alone cause the refusal.
    const std::string result = dir.file("result.png");
    EXPECT_TRUE(isErrorResult(call("imh06", {sv(dir.file("large.png")), sv(result), 100, sv(carrier)})));
    EXPECT_TRUE(isErrorResult(call("imh06", {sv(dir.file("missing.png")), sv(result), 100, sv(carrier)})));
    EXPECT_TRUE(isErrorResult(call("imh06", {sv(hidden), sv(result), 100, std::string_view("png:x.png")})));
    const std::string recovered = dir.file("recovered.png");
    for (auto [width, height] : {std::pair{0, 5}, {5, -1}, {20000, 5}})
        EXPECT_TRUE(isErrorResult(call("imh05", {height, sv(recovered), 100, std::string_view(""), width, sv(result)})))
            << width << "x" << height;
    // The file behind the prefix exists, so the refusal is for the "png:" and not for a missing
    // file. The joined string is a temporary that lives until the whole expression ends, and so
    // through the call.
    EXPECT_TRUE(isErrorResult(
        call("imh05", {5, sv(recovered), 100, std::string_view(""), 5, std::string_view("png:" + result)})));
    EXPECT_TRUE(isErrorResult(call("imh05", {5, sv(recovered), 100, std::string_view(""), 5, sv(dir.file("no.png"))})));
}

// A result path that names no format (no extension, or one that is no
// format's) gives the recovered picture the carrier's format.
TEST(LumexaStegano, ARecoveredPictureTakesTheCarriersFormatWhereItsPathNamesNone) {
    testsupport::TempDir dir;
    testsupport::writeFile(dir.path() / "carrier.png", png(12, 12, "#C08040"));
    testsupport::writeFile(dir.path() / "hidden.png", encode(greys(6, 6), "PNG"));
    for (const char* carrier : {"carried.png", "carried.tif", "carried.miff"}) {
        ASSERT_EQ(call("imh06", {sv(dir.file("hidden.png")), sv(dir.file(carrier)), 100, sv(dir.file("carrier.png"))}),
                  "")
            << carrier;
        // The expected type is asked of the server rather than written here, since a reported
        // format name need not equal the extension.
        const std::string carrierFormat = infoValue(call("imh12", {1, sv(dir.file(carrier))}), "type");
        for (const char* name : {"recovered", "recovered.hidden"}) {
            SCOPED_TRACE(std::string(carrier) + " -> " + name);
            // The same two names are used for each carrier, so from the second carrier on the file
            // already exists in the previous carrier's format and must be replaced.
            const std::string recovered = dir.file(name);
            ASSERT_EQ(call("imh05", {6, sv(recovered), 100, std::string_view(""), 6, sv(dir.file(carrier))}), "");
            EXPECT_EQ(infoValue(call("imh12", {1, sv(recovered)}), "type"), carrierFormat);
            expectGreysCameBack(testsupport::readFile(recovered), 6, 6);
        }
    }
}

TEST(LumexaSignature, SamePixelsSameDigest) {
    testsupport::TempDir dir;
    testsupport::writeFile(dir.path() / "a.png", png(6, 6, "#102030"));
    // Differs from a.png by one step of blue, the smallest change in 8 bits, which must already
    // give another digest.
    testsupport::writeFile(dir.path() / "b.png", png(6, 6, "#102031"));
    const std::string a = dir.file("a.png");
    std::string first = call("imh11", {sv(a)});
    ASSERT_FALSE(isErrorResult(first)) << first;
    EXPECT_EQ(first.size(), 64u);
    EXPECT_EQ(call("imh11", {sv(a)}), first);
    // The full description from imh12 has to report the same digest as imh11.
    EXPECT_EQ(infoValue(call("imh12", {2, sv(a)}), "signature"), first);
    EXPECT_NE(call("imh11", {sv(dir.file("b.png"))}), first);
    EXPECT_TRUE(isErrorResult(call("imh11", {sv(dir.file("missing.png"))})));
}
