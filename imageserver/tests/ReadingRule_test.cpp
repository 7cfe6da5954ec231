// The reading rule for files: layered PSD flattened, other multi-frame
// files cut to their first frame, bytes left as decoded.
#include "imageserver/tests/LumexaFixture.h"

#include "testsupport/TempDir.h"

#include <gtest/gtest.h>

using namespace lumexatest;

namespace {

std::string writeFrames(const std::filesystem::path& path, std::vector<Magick::Image> frames,
                        const std::string& format) {
    for (auto& frame : frames)
        frame.magick(format);
    Magick::writeImages(frames.begin(), frames.end(), format + ":" + path.string(), true);
    return path.string();
}

int redAt(const std::string& bytes, size_t x, size_t y) { return pixelAt(bytes, x, y).red; }

// A PSD whose stored composite is blue while its one layer, at an offset,
// is red: flattening shows the layer, the composite alone does not.
std::string layeredPsd(const std::filesystem::path& path) {
    Magick::Image composite = solid(10, 10, "blue");
    Magick::Image layer = solid(4, 4, "red");
    layer.page(Magick::Geometry(4, 4, 5, 5));
    return writeFrames(path, {composite, layer}, "PSD");
}

} // namespace

TEST(LumexaReadingRule, LayeredPsdFromAFileIsFlattened) {
    testsupport::TempDir dir;
    const std::string psd = layeredPsd(dir.path() / "layers.psd");

    testing::internal::CaptureStdout();
    std::string result = call("imh01", {sv(psd), std::string_view("PNG")});
    std::string output = testing::internal::GetCapturedStdout();
    ASSERT_FALSE(isErrorResult(result)) << result;
    EXPECT_NE(output.find("Flattening image ..."), std::string::npos) << output;
    EXPECT_EQ(redAt(result, 6, 6), 255);
    EXPECT_EQ(redAt(result, 1, 1), 0);

    // The same file as bytes is its first frame only, without a progress line.
    const std::string bytes = testsupport::readFile(psd);
    testing::internal::CaptureStdout();
    std::string fromBytes = call("imh07", {100, length(bytes), std::string_view("PNG"), sv(bytes)});
    output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(output, "");
    EXPECT_EQ(redAt(fromBytes, 6, 6), 0);

    // Pinging reads no frames and says nothing; a full read describes the flattened picture.
    testing::internal::CaptureStdout();
    std::string pinged = call("imh12", {0, sv(psd)});
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(infoValue(pinged, "type"), "PSD");
    testing::internal::CaptureStdout();
    std::string full = call("imh12", {1, sv(psd)});
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Flattening image ..."), std::string::npos);
    EXPECT_EQ(infoValue(full, "width"), "10");
    EXPECT_NE(infoValue(full, "colors"), "1");
}

TEST(LumexaReadingRule, OtherMultiFrameFilesKeepTheirFirstFrame) {
    testsupport::TempDir dir;
    const std::vector<Magick::Image> frames = {solid(6, 5, "red"), solid(3, 2, "lime"), solid(2, 2, "blue")};
    // (An animated GIF takes the same path; GIF encoding is too slow for a fixture.)
    for (const char* format : {"TIFF", "MIFF"}) {
        const std::string path = writeFrames(dir.path() / (std::string("frames.") + format), frames, format);
        testing::internal::CaptureStdout();
        std::string result = call("imh01", {sv(path), std::string_view("PNG")});
        std::string output = testing::internal::GetCapturedStdout();
        ASSERT_FALSE(isErrorResult(result)) << format << ": " << result;
        EXPECT_NE(output.find("Destroying excess image frames! ..."), std::string::npos) << format;
        Magick::Image image = decode(result);
        EXPECT_EQ(image.columns(), 6u) << format;
        EXPECT_EQ(image.rows(), 5u) << format;
        EXPECT_EQ(redAt(result, 0, 0), 255) << format;
    }
}
