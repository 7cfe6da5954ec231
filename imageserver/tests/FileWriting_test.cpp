// Pictures written to files (imh02) in the formats File > Export hands the
// server: each file is whole and shows the picture its encoding in memory
// shows; the encoding goes into the new file as it is made; and a write that
// is stopped or fails leaves the old file as it was and nothing beside it.
#include "imageserver/tests/LumexaFixture.h"

#include "testsupport/TempDir.h"

#include <atomic>
#include <gtest/gtest.h>
#include <random>
#include <vector>

using namespace lumexatest;

namespace {

constexpr int32_t kQuality = 85;

// The number of files in the folder.
long filesIn(const std::filesystem::path& folder) {
    return std::distance(std::filesystem::directory_iterator(folder), {});
}

// Whether a writer's new file in the folder (".<name>.tesselo-XXXXXX")
// holds bytes.
bool newFileHoldsBytes(const std::filesystem::path& folder) {
    std::error_code ec;
    for (std::filesystem::directory_iterator entry(folder, ec), end; !ec && entry != end; entry.increment(ec)) {
        std::error_code gone; // renamed or removed meanwhile
        if (entry->path().filename().string().find(".tesselo-") != std::string::npos &&
            std::filesystem::file_size(entry->path(), gone) > 0 && !gone)
            return true;
    }
    return false;
}

// A caller's cancel flag that looks into the target's folder whenever the
// server reads it (on any of its threads): it counts the readings that find
// the new file holding bytes and, when asked to, reads as set from the
// first of them.
struct NewFileWatch {
    std::filesystem::path folder;
    bool stopOnceWritten = false;
    mutable std::atomic<long> readingsWithBytes = 0;

    AutomationCancelFlag abi() const {
        return {this, [](const void* context) -> int32_t {
                    const auto& watch = *static_cast<const NewFileWatch*>(context);
                    if (!newFileHoldsBytes(watch.folder))
                        return 0;
                    ++watch.readingsWithBytes;
                    return watch.stopOnceWritten ? 1 : 0;
                }};
    }
};

// imh02 on a server object that watches the flag.
std::string writeWatched(const NewFileWatch& watch, const std::string& path, const std::string& picture) {
    installedServer();
    const platform::AutomationObjectRef object = platform::createObject("Lumexa.clsLumexa");
    const AutomationCancelFlag flag = watch.abi();
    EXPECT_EQ(object.get()->functions->watchCancelFlag(object.get(), &flag), AUTOMATION_OK);
    return object.call("imh02", {length(picture), sv(path), sv(picture), kQuality});
}

class ExportedFormat : public testing::TestWithParam<const char*> {};

} // namespace

TEST_P(ExportedFormat, IsWrittenWholeAndShowsWhatItsEncodingInMemoryShows) {
    const std::string extension = GetParam();
    testsupport::TempDir dir;
    const std::string source = encode(varied(120, 80), "PNG");
    const std::string path = dir.file("written." + extension);
    testsupport::writeFile(path, "old bytes");
    ASSERT_EQ(call("imh02", {length(source), sv(path), sv(source), kQuality}), "");
    Magick::Image reference = readLikeTheServer(source);
    reference.quality(kQuality);
    reference.magick(extension);
    const std::string written = testsupport::readFile(path);
    EXPECT_EQ(sizeOf(written), (std::pair<size_t, size_t>{120, 80}));
    EXPECT_TRUE(rgbSamples(written) == rgbSamples(writeLikeTheServer(reference)));
    EXPECT_EQ(filesIn(dir.path()), 1);
}

TEST_P(ExportedFormat, AStoppedOrFailedWriteLeavesTheOldFileAndNothingBesideIt) {
    const std::string extension = GetParam();
    testsupport::TempDir dir;
    const std::string source = encode(varied(600, 400), "PNG");
    const std::string path = dir.file("kept." + extension);
    testsupport::writeFile(path, "old bytes");
    {
        SCOPED_TRACE("stopped once the new file holds bytes");
        NewFileWatch watch{dir.path(), true};
        EXPECT_EQ(writeWatched(watch, path, source), "|_error_|cancelled");
        EXPECT_GT(watch.readingsWithBytes, 0);
        EXPECT_EQ(testsupport::readFile(path), "old bytes");
        EXPECT_EQ(filesIn(dir.path()), 1);
    }
    {
        SCOPED_TRACE("the disk full");
        std::string result;
        {
            const FullDisk full;
            result = call("imh02", {length(source), sv(path), sv(source), kQuality});
        }
        EXPECT_TRUE(isErrorResult(result));
        EXPECT_NE(result.find(path), std::string::npos) << result;
        EXPECT_EQ(testsupport::readFile(path), "old bytes");
        EXPECT_EQ(filesIn(dir.path()), 1);
    }
}

// (BMP and WMF the program writes itself.)
INSTANTIATE_TEST_SUITE_P(LumexaFileWriting, ExportedFormat,
                         testing::Values("gif", "jpg", "jp2", "pcx", "png", "psd", "tif"));

// Each writer's bytes reach the file while it still encodes, as ImageMagick
// writes a file: the picture and its encoding are never held in memory
// together. (Most readings of the flag come as the rows are encoded.)
TEST(LumexaFileWriting, APictureReachesItsFileAsItIsEncoded) {
    // Noise of 16 bits a sample: 9 MB in either format: the server's own
    // encoder, and ImageMagick's writer through a stream. (PSD's
    // writer goes as straight, but reads no stop as it goes.)
    std::mt19937 random(7);
    std::vector<uint16_t> samples(size_t{1000} * 1500 * 3);
    for (uint16_t& sample : samples)
        sample = static_cast<uint16_t>(random());
    const std::string source = encode(fromSamples(1000, 1500, samples), "PNG");
    for (const char* extension : {"png", "tif"}) {
        SCOPED_TRACE(extension);
        testsupport::TempDir dir;
        NewFileWatch watch{dir.path()};
        ASSERT_EQ(writeWatched(watch, dir.file(std::string("photo.") + extension), source), "");
        EXPECT_GT(watch.readingsWithBytes, 100);
    }
}
