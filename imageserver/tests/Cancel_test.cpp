// Stopping a call part-way through its caller's cancel flag: a call made
// while the flag is set, a long call stopped while it decodes, works or
// encodes, a file that is never half written, and the object's next call.
#include "imageserver/tests/LumexaFixture.h"

#include "testsupport/ResidentMemory.h"
#include "testsupport/TempDir.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <thread>
#include <unistd.h>

using namespace lumexatest;

namespace {

constexpr std::string_view kCancelled = "|_error_|cancelled";

// A caller's flag that reads as set from its n-th reading on, counting every
// reading on any of the server's threads: a call then stops at a chosen
// point of its work, whatever the machine's speed.
class CountedFlag {
public:
    explicit CountedFlag(long setFrom = std::numeric_limits<long>::max()) : setFrom_(setFrom) {}
    AutomationCancelFlag abi() const {
        return {this, [](const void* context) -> int32_t {
                    const auto* flag = static_cast<const CountedFlag*>(context);
                    return ++flag->readings_ >= flag->setFrom_ ? 1 : 0;
                }};
    }
    long readings() const { return readings_; }

private:
    long setFrom_;
    mutable std::atomic<long> readings_ = 0;
};

// A server object watching the flag.
platform::AutomationObjectRef watching(const CountedFlag& flag) {
    installedServer();
    platform::AutomationObjectRef object = platform::createObject("Lumexa.clsLumexa");
    const AutomationCancelFlag abi = flag.abi();
    EXPECT_EQ(object.get()->functions->watchCancelFlag(object.get(), &abi), AUTOMATION_OK);
    return object;
}

// The pixel memory ImageMagick holds in this process.
MagickCore::MagickSizeType pixelMemory() { return MagickCore::GetMagickResource(MagickCore::MemoryResource); }

} // namespace

TEST(LumexaCancel, ACallMadeWhileTheFlagIsSetAnswersCancelledAndChangesNothing) {
    testsupport::TempDir dir;
    const std::string picture = png(20, 10);
    const std::string target = dir.file("kept.png");
    testsupport::writeFile(target, "old bytes");
    const CountedFlag set(1);
    const platform::AutomationObjectRef object = watching(set);
    EXPECT_EQ(object.call("imh15", {length(picture), sv(picture), std::string_view("flip"), 0, 0}), kCancelled);
    EXPECT_EQ(object.call("imh02", {length(picture), sv(target), sv(picture), 90}), kCancelled);
    // Also where a failure keeps the text built so far: no half description.
    EXPECT_EQ(object.call("imh10", {length(picture), sv(picture)}), kCancelled);
    EXPECT_EQ(testsupport::readFile(target), "old bytes");
    EXPECT_GT(set.readings(), 0);
}

TEST(LumexaCancel, ALongCallStopsSoonAfterTheFlagIsSetWhereverItIsAndTheObjectWorksOn) {
    const std::string photo = encode(solid(1200, 800, "#E0C0A0"), "JPEG");
    const auto oil = [&](const platform::AutomationObjectRef& object) {
        return object.call("imh15", {length(photo), sv(photo), std::string_view("oil"), 3, 0});
    };
    // How often a whole call reads the flag: decoding, painting and encoding
    // each read it once a row or so.
    const CountedFlag never;
    const std::string whole = oil(watching(never));
    ASSERT_FALSE(isErrorResult(whole)) << whole.substr(0, 200);
    const long readings = never.readings();
    ASSERT_GT(readings, 3 * 800 / 2) << "every stage reads the flag as it goes";

    const MagickCore::MagickSizeType memoryBefore = pixelMemory();
    for (const long setFrom : {readings / 10, readings / 2, readings * 9 / 10}) {
        SCOPED_TRACE(setFrom);
        const CountedFlag flag(setFrom);
        const platform::AutomationObjectRef object = watching(flag);
        EXPECT_EQ(oil(object), kCancelled);
        // Every stage after the stop reads the flag once or so, and stops.
        EXPECT_LT(flag.readings() - setFrom, 50);
        EXPECT_EQ(pixelMemory(), memoryBefore) << "no picture is left behind";
        // The same object, its flag taken back, works as before.
        EXPECT_EQ(object.get()->functions->watchCancelFlag(object.get(), nullptr), AUTOMATION_OK);
        EXPECT_EQ(oil(object), whole);
    }
}

// A watermark that hides a picture checks, sample by sample, that the
// encoded bytes keep it: a photo's samples take seconds to go through, so
// the check reads the flag once a row of each picture and stops part-way.
TEST(LumexaCancel, TheHiddenPictureCheckGoesARowAtATimeAndStopsPartWay) {
    constexpr int32_t kRows = 300;
    const std::string cover = png(400, kRows, "#808080");
    const std::string hidden = png(10, 10, "#404040");
    const auto watermark = [&](const CountedFlag& flag, std::string_view stegano) {
        return watching(flag).call("imh04", {sv(cover), std::string_view(), stegano, std::string_view(), length(cover),
                                             0, static_cast<int32_t>(stegano.size()), 0, 0, 0, 0, 0});
    };
    const CountedFlag plain, withHidden;
    ASSERT_FALSE(isErrorResult(watermark(plain, {})));
    const std::string whole = watermark(withHidden, hidden);
    ASSERT_FALSE(isErrorResult(whole)) << whole.substr(0, 200);
    // Beyond the plain watermark's readings: the hidden picture's decoding,
    // the written picture's decoding (a row each) and the check (a row of
    // each picture).
    EXPECT_GE(withHidden.readings() - plain.readings(), 3 * kRows);

    // Stopped in the middle of the check, the last readings of the call.
    const CountedFlag duringTheCheck(withHidden.readings() - kRows);
    EXPECT_EQ(watermark(duringTheCheck, hidden), kCancelled);
    EXPECT_LT(duringTheCheck.readings() - (withHidden.readings() - kRows), 5);
}

// Turning a photo grey, and separating a channel of it in RGB, takes the
// server a row at a time, the flag read before each: stopped in the middle
// of it, the call goes no further.
TEST(LumexaCancel, GreyStepsStopPartWay) {
    constexpr int32_t kRows = 300;
    const std::string picture = encode(varied(400, kRows), "BMP");
    // How many times a call reads the flag for each row: decoding, the
    // operation, the grey step and encoding.
    const std::pair<const char*, int> operations[] = {{"grayscale", 3}, {"red", 4}};
    for (const auto& [operation, readingsPerRow] : operations) {
        SCOPED_TRACE(operation);
        const auto run = [&](const CountedFlag& flag) {
            return watching(flag).call("imh15", {length(picture), sv(picture), std::string_view(operation), 0, 0});
        };
        const CountedFlag never;
        ASSERT_FALSE(isErrorResult(run(never)));
        ASSERT_GE(never.readings(), readingsPerRow * kRows);
        // The grey step is the last before the encoding.
        const long inTheGreyStep = never.readings() - kRows * 3 / 2;
        const CountedFlag flag(inTheGreyStep);
        EXPECT_EQ(run(flag), kCancelled);
        EXPECT_LT(flag.readings() - inTheGreyStep, 5);
    }
}

namespace {

// A caller's flag that is never set and notes, each time it is read, the
// most pixel memory the server's pictures held so far (on the heap, in
// mapped files and in files read a row at a time), in pictures of a size.
class PeakPictures {
public:
    explicit PeakPictures(size_t pictureBytes) : pictureBytes_(pictureBytes) {}
    AutomationCancelFlag abi() const {
        return {this, [](const void* context) -> int32_t {
                    const auto* flag = static_cast<const PeakPictures*>(context);
                    MagickCore::MagickSizeType held = 0;
                    for (const auto resource :
                         {MagickCore::MemoryResource, MagickCore::MapResource, MagickCore::DiskResource})
                        held += MagickCore::GetMagickResource(resource);
                    for (auto peak = flag->peak_.load(); held > peak && !flag->peak_.compare_exchange_weak(peak, held);)
                        ;
                    return 0;
                }};
    }
    double pictures() const { return static_cast<double>(peak_) / static_cast<double>(pictureBytes_); }

private:
    size_t pictureBytes_;
    mutable std::atomic<MagickCore::MagickSizeType> peak_ = 0;
};

} // namespace

// The charcoal drawing is made in steps (edges, blur, levels, negation,
// grey) that each read the flag: stopped anywhere in any of them, it goes
// no further. The photo goes once its edges are made, so a camera's photo
// is drawn in memory rather than in a file read a pixel at a time, which
// took minutes and seconds more to clear away when it was stopped.
TEST(LumexaCancel, TheCharcoalDrawingStopsInEachOfItsStepsAndLetsThePhotoGoFirst) {
    constexpr long kColumns = 60, kRows = 40;
    const std::string picture = encode(varied(size_t{kColumns}, size_t{kRows}), "BMP");
    const auto draw = [&](const AutomationCancelFlag& abi) {
        installedServer();
        const platform::AutomationObjectRef object = platform::createObject("Lumexa.clsLumexa");
        EXPECT_EQ(object.get()->functions->watchCancelFlag(object.get(), &abi), AUTOMATION_OK);
        return object.call("imh15", {length(picture), sv(picture), std::string_view("coal"), 1, 0});
    };
    const PeakPictures peak(size_t{kColumns * kRows} * sizeof(MagickCore::PixelPacket));
    ASSERT_FALSE(isErrorResult(draw(peak.abi())));
    // The edges, then the blur's two passes into a picture of their own.
    EXPECT_LE(peak.pictures(), 3.0);

    const CountedFlag never;
    ASSERT_FALSE(isErrorResult(draw(never.abi())));
    // Every reading of the drawing's work, which follows the decoding's row
    // by row; the encoding's last rows are left out.
    for (long setFrom = kRows; setFrom < never.readings() - kRows; ++setFrom) {
        SCOPED_TRACE(setFrom);
        const CountedFlag flag(setFrom);
        ASSERT_EQ(draw(flag.abi()), kCancelled);
        EXPECT_LT(flag.readings() - setFrom, 3);
    }
}

// A description measures the pixels in several scans (the colours are
// sorted in passes): stopped in any of them, it answers cancelled, not a
// description cut short.
TEST(LumexaCancel, ADescriptionStopsInEachOfItsScans) {
    const std::string picture = encode(varied(400, 300), "BMP");
    const auto describe = [&](const CountedFlag& flag) {
        return watching(flag).call("imh10", {length(picture), sv(picture)});
    };
    const CountedFlag never;
    ASSERT_FALSE(isErrorResult(describe(never)));
    const long readings = never.readings();
    for (const long setFrom : {readings / 4, readings / 2, readings - 12, readings - 6, readings - 1}) {
        SCOPED_TRACE(setFrom);
        const CountedFlag flag(setFrom);
        EXPECT_EQ(describe(flag), kCancelled);
        EXPECT_LT(flag.readings() - setFrom, 5);
    }
}

// A large picture file is read a piece at a time, the flag read before each
// piece: stopped while the file is read, the call goes no further. (Bytes no
// reader takes answer otherwise that they are no picture.)
TEST(LumexaCancel, AFilesReadingStopsBetweenItsPieces) {
    testsupport::TempDir dir;
    const std::string onePiece = dir.file("one.pic");
    const std::string sixPieces = dir.file("six.pic");
    testsupport::writeFile(onePiece, std::string(1000, 'x'));
    testsupport::writeFile(sixPieces, std::string(6 * (size_t{4} << 20), 'x'));
    const auto read = [](const CountedFlag& flag, const std::string& path) {
        return watching(flag).call("imh01", {sv(path), std::string_view("BMP")});
    };
    const CountedFlag never;
    const std::string refused = read(never, onePiece);
    ASSERT_TRUE(isErrorResult(refused));
    ASSERT_NE(refused, kCancelled);

    // The large file's second piece is read past the readings the whole
    // call on the small file made.
    const CountedFlag whileReading(never.readings() + 1);
    EXPECT_EQ(read(whileReading, sixPieces), kCancelled);
    EXPECT_LT(whileReading.readings() - (never.readings() + 1), 2);
}

TEST(LumexaCancel, AFileIsNeverHalfWrittenWhenItsEncodingStops) {
    testsupport::TempDir dir;
    const std::string photo = encode(solid(1200, 800, "#E0C0A0"), "JPEG");
    const std::string target = dir.file("photo.jpg");
    const auto write = [&](const CountedFlag& flag) {
        return watching(flag).call("imh02", {length(photo), sv(target), sv(photo), 90});
    };
    const CountedFlag never;
    ASSERT_EQ(write(never), "");
    const long readings = never.readings();
    testsupport::writeFile(target, "old bytes");
    // Decoding is the first half of the readings, encoding the second.
    const CountedFlag duringEncoding(readings * 3 / 4);
    EXPECT_EQ(write(duringEncoding), kCancelled);
    EXPECT_EQ(testsupport::readFile(target), "old bytes");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "no temporary file is left";
}

namespace {

// A caller's result sink that keeps what it receives, piece by piece.
struct ReceivedResult {
    std::string text;
    int pieces = 0;
    bool dropped = false;
    AutomationTextSink sink() {
        return {this,
                [](void* context, const char* bytes, uint64_t length) {
                    auto* received = static_cast<ReceivedResult*>(context);
                    if (!bytes) {
                        received->dropped = true;
                        received->text.clear();
                        return;
                    }
                    received->text.append(bytes, length);
                    ++received->pieces;
                },
                nullptr};
    }
};

} // namespace

// A photo's bytes take a while to copy into the caller's memory: a caller
// that gives up meanwhile gets the cancelled result, not the photo.
TEST(LumexaCancel, AResultIsNotHandedOverOnceTheCallerGivesUpPartWay) {
    const std::string picture = encode(solid(2000, 1500, "#E0C0A0"), "BMP"); // 9 MB
    ReceivedResult received, error;
    const AutomationTextSink resultSink = received.sink(), errorSink = error.sink();
    // Set once the first bytes of the result have arrived.
    const AutomationCancelFlag givenUp{&received, [](const void* context) -> int32_t {
                                           return static_cast<const ReceivedResult*>(context)->pieces > 0 ? 1 : 0;
                                       }};
    installedServer();
    const platform::AutomationObjectRef object = platform::createObject("Lumexa.clsLumexa");
    ASSERT_EQ(object.get()->functions->watchCancelFlag(object.get(), &givenUp), AUTOMATION_OK);
    const AutomationArgument arguments[] = {
        platform::toAutomationArgument(100), platform::toAutomationArgument(length(picture)),
        platform::toAutomationArgument(std::string_view("")), platform::toAutomationArgument(sv(picture))};
    uint32_t badArgument = 0;
    ASSERT_EQ(object.get()->functions->invoke(object.get(), object.idOfName("imh07"), arguments, 4, &resultSink,
                                              &errorSink, &badArgument),
              AUTOMATION_OK);
    EXPECT_TRUE(received.dropped);
    EXPECT_EQ(received.text, kCancelled);
    EXPECT_EQ(received.pieces, 2) << "the photo's first piece, then the cancelled result";
}

// A caller that takes a result over where the server left it gets the whole
// picture, or, once it has given up by the end of the call, the cancelled
// result.
TEST(LumexaCancel, AResultTakenOverInPlaceIsWholeOrTheCancelledResult) {
    const std::string picture = encode(solid(2000, 1500, "#E0C0A0"), "BMP"); // 9 MB
    const auto convert = [&](const CountedFlag& flag) {
        return watching(flag).callForBytes("imh07", {100, length(picture), std::string_view("PNG"), sv(picture)});
    };
    const CountedFlag never, alsoNever;
    const platform::AutomationBytes whole = convert(never);
    EXPECT_EQ(comparableEncoding(std::string(whole.bytes())),
              comparableEncoding(watching(alsoNever).call(
                  "imh07", {100, length(picture), std::string_view("PNG"), sv(picture)})));
    ASSERT_TRUE(whole.bytes().starts_with("\x89PNG"));
    const CountedFlag givenUpAtTheEnd(never.readings());
    EXPECT_EQ(convert(givenUpAtTheEnd).bytes(), kCancelled);
}

// The bytes of a file are written a piece at a time and replace the old
// file only when the caller still wants them.
TEST(LumexaCancel, AFileIsNotReplacedOnceTheCallerGivesUpWhileItIsWritten) {
    testsupport::TempDir dir;
    const std::string picture = encode(solid(2000, 1500, "#E0C0A0"), "BMP"); // 9 MB
    const std::string target = dir.file("photo.bmp");
    testsupport::writeFile(target, "old bytes");
    // Set once the new file has begun beside the old one.
    const auto writing = [](const void* context) -> int32_t {
        const auto& folder = *static_cast<const std::filesystem::path*>(context);
        return std::distance(std::filesystem::directory_iterator(folder), {}) > 1 ? 1 : 0;
    };
    const AutomationCancelFlag givenUp{&dir.path(), writing};
    installedServer();
    const platform::AutomationObjectRef object = platform::createObject("Lumexa.clsLumexa");
    ASSERT_EQ(object.get()->functions->watchCancelFlag(object.get(), &givenUp), AUTOMATION_OK);
    EXPECT_EQ(object.call("imh02", {length(picture), sv(target), sv(picture), 90}), kCancelled);
    EXPECT_EQ(testsupport::readFile(target), "old bytes");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "no temporary file is left";
}

// The server's own encoders read the flag once a row: a flag set part-way
// through the encoding of a photo stops it before its last row.
TEST(LumexaCancel, AnEncodingStopsBeforeItsLastRow) {
    const std::string picture = encode(solid(2000, 1500, "#E0C0A0"), "BMP");
    for (const char* format : {"BMP", "PNG"}) {
        SCOPED_TRACE(format);
        const auto convert = [&](const CountedFlag& flag) {
            return watching(flag).call("imh07", {100, length(picture), std::string_view(format), sv(picture)});
        };
        const CountedFlag never;
        ASSERT_FALSE(isErrorResult(convert(never)));
        // Decoding reads the flag once a row, and so does encoding.
        ASSERT_GT(never.readings(), 2 * 1500);
        const CountedFlag halfwayThroughTheEncoding(never.readings() - 1500 / 2);
        EXPECT_EQ(convert(halfwayThroughTheEncoding), kCancelled);
        EXPECT_LT(halfwayThroughTheEncoding.readings(), never.readings() - 1500 / 4);
    }
}

namespace {

// The mapping that holds the address: its size and the flags the system
// keeps for it ("VmFlags" in /proc/self/smaps).
struct Mapping {
    size_t bytes = 0;
    std::string flags;
};
Mapping mappingAt(const void* address) {
    std::ifstream maps("/proc/self/smaps");
    const auto at = reinterpret_cast<uintptr_t>(address);
    Mapping mapping;
    for (std::string line; std::getline(maps, line);) {
        uintptr_t start = 0, end = 0;
        if (std::sscanf(line.c_str(), "%lx-%lx ", &start, &end) == 2 && line.find('-') < line.find(' '))
            mapping.bytes = start <= at && at < end ? end - start : 0;
        else if (mapping.bytes && line.starts_with("VmFlags:")) {
            mapping.flags = line;
            return mapping;
        }
    }
    return {};
}

} // namespace

// A call stopped part-way drops the picture it was making, whose rows
// after the stop were never written, and this ImageMagick clears each
// picture's pixels before it lets them go: in pages of 4 KiB that first
// touch costs most of a second for a photo's unwritten rows. A photo's
// pixel store asks for large pages (where the system offers them, 512
// times fewer faults). It does not start on a page boundary: copied into a
// file-mapped store, which does, such a store faulted the file in page by
// page.
TEST(LumexaCancel, APhotosPixelStoreAsksForLargePages) {
    ASSERT_FALSE(isErrorResult(call("imh10", {length(png(4, 4)), sv(png(4, 4))}))); // the server is set up
    const size_t photoBytes = size_t{6000} * 4000 * sizeof(MagickCore::PixelPacket);
    void* block = MagickCore::AcquireAlignedMemory(1, photoBytes);
    ASSERT_NE(block, nullptr);
    std::memset(block, 0, photoBytes);
    const Mapping photos = mappingAt(block);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 64, 0u) << "aligned to a cache line";
    EXPECT_NE(reinterpret_cast<uintptr_t>(block) % 4096, 0u);
    MagickCore::RelinquishAlignedMemory(block);
    EXPECT_NE(photos.flags.find(" hg"), std::string::npos) << photos.flags;
    // The block itself, not a multiple of it.
    EXPECT_LT(photos.bytes, photoBytes + (size_t{8} << 20));
}

namespace {

// A caller's flag that reads as set once the process holds more memory than
// it held when the flag was made, by at least a given amount.
class SetPastMemory {
public:
    explicit SetPastMemory(size_t more) : past_(testsupport::residentBytes() + more) {}
    AutomationCancelFlag abi() const {
        return {this, [](const void* context) -> int32_t {
                    return testsupport::residentBytes() > static_cast<const SetPastMemory*>(context)->past_ ? 1 : 0;
                }};
    }

private:
    size_t past_;
};

} // namespace

// A GIF's colour reduction is one ImageMagick step that reads no stop,
// seconds long on a photo. Stopped while it runs (once it has taken and
// filled its colour table of 128 MiB), the call answers at once and leaves
// the reduction to end on its own, holding the library loaded until it
// has; the object then converts as before.
TEST(LumexaCancel, AGifsColourReductionStoppedWhileItRunsIsLeftToEndOnItsOwn) {
    const auto canUnloadNow = exported<AutomationCanUnloadNowFunction>(AUTOMATION_CAN_UNLOAD_NOW_EXPORT);
    ASSERT_TRUE(canUnloadNow);
    const std::string picture = encode(varied(800, 600), "BMP");
    const auto toGif = [&](const platform::AutomationObjectRef& object) {
        return object.call("imh07", {100, length(picture), std::string_view("GIF"), sv(picture)});
    };
    const CountedFlag never;
    const std::string whole = toGif(watching(never));
    ASSERT_FALSE(isErrorResult(whole)) << whole.substr(0, 200);

    const SetPastMemory duringTheReduction(size_t{96} << 20);
    const AutomationCancelFlag abi = duringTheReduction.abi();
    {
        const platform::AutomationObjectRef object = platform::createObject("Lumexa.clsLumexa");
        ASSERT_EQ(object.get()->functions->watchCancelFlag(object.get(), &abi), AUTOMATION_OK);
        ASSERT_EQ(toGif(object), kCancelled);
    }
    EXPECT_EQ(canUnloadNow(), AUTOMATION_FALSE) << "the reduction was not left running";
    // Waits for the reduction's end (the test's own time limit bounds it).
    while (canUnloadNow() != AUTOMATION_OK)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(toGif(watching(never)), whole);
}
