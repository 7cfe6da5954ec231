// Pictures of a few kilobytes that would ask for minutes of work or
// gigabytes of memory in a step that reports no progress are refused
// before that step, saying why; pictures of the same kinds as cameras and
// drawing programs write them are read. A call whose caller cannot stop it
// ends at its deadline with the reason.
#include "imageserver/tests/LumexaFixture.h"

#include "testsupport/ScopedEnvironmentVariable.h"
#include "testsupport/TempDir.h"

#include <gtest/gtest.h>
#include <zlib.h>

using namespace lumexatest;

namespace {

std::string repeated(const std::string& text, size_t times) {
    std::string out;
    out.reserve(text.size() * times);
    for (size_t i = 0; i < times; ++i)
        out += text;
    return out;
}

std::string drawing(int width, int height, const std::string& inside) {
    return "<?xml version=\"1.0\"?><svg width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) +
           "\" xmlns=\"http://www.w3.org/2000/svg\">" + inside + "</svg>";
}

// `count` lines across a square of `side`, stroked with the dash pattern.
std::string dashedLines(int side, int count, const std::string& pattern, const std::string& more = "") {
    std::string lines;
    for (int i = 0; i < count; ++i)
        lines += "<line x1=\"0\" y1=\"" + std::to_string(i * side / count) + "\" x2=\"" + std::to_string(side) +
                 "\" y2=\"" + std::to_string(side - i * side / count) + "\" stroke=\"black\" stroke-dasharray=\"" +
                 pattern + "\" " + more + "/>";
    return drawing(side, side, lines);
}

std::string zigzagPolyline(int points, const std::string& stroke) {
    std::string list;
    for (int i = 0; i < points; ++i)
        list += std::to_string(i * 7 % 20) + "," + std::to_string(i * 13 % 20) + " ";
    return drawing(20, 20, "<polyline points=\"" + list + "\" fill=\"none\" stroke=\"black\" " + stroke + "/>");
}

std::string deflated(const std::string& bytes) {
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()),
              static_cast<uLong>(bytes.size()), Z_BEST_COMPRESSION);
    out.resize(size);
    return out;
}

// A 4x4 PNG with `chunks` before its pixels.
std::string pngWith(const std::string& chunks) {
    const std::string picture = png(4, 4);
    const size_t pixels = picture.find("IDAT") - 4;
    return picture.substr(0, pixels) + chunks + picture.substr(pixels);
}

std::string compressedText(const std::string& keyword, size_t size) {
    return pngChunk("zTXt", keyword + std::string(2, '\0') + deflated(std::string(size, 'a')));
}

// A 1x1 GIF with `extensions` before its picture.
std::string gifWith(const std::string& extensions) {
    const std::string picture = encode(solid(1, 1, "red"), "GIF");
    const auto flags = static_cast<unsigned char>(picture[10]);
    const size_t header = 13 + ((flags & 0x80) ? 3 * (size_t{2} << (flags & 7)) : 0);
    return picture.substr(0, header) + extensions + picture.substr(header);
}

std::string gifComment(size_t size) {
    std::string comment = "\x21\xFE";
    for (size_t left = size; left > 0; left -= std::min<size_t>(left, 255)) {
        const size_t block = std::min<size_t>(left, 255);
        comment += static_cast<char>(block);
        comment.append(block, 'c');
    }
    return comment + std::string(1, '\0');
}

// An 8x8 JPEG with `count` segments of `marker` (0xFE a comment, 0xE2 a
// piece of an ICC profile) of 65,533 bytes after its start.
std::string jpegWith(unsigned char marker, size_t count) {
    const std::string picture = encode(solid(8, 8, "red"), "JPEG");
    std::string segment = {'\xFF', static_cast<char>(marker), '\xFF', '\xFF'};
    segment.append(65533, 'j');
    return picture.substr(0, 2) + repeated(segment, count) + picture.substr(2);
}

// A PSD of `layers` layers of 1x1 pixels.
std::string layeredPsd(size_t layers) {
    std::vector<Magick::Image> frames;
    for (size_t i = 0; i <= layers; ++i)
        frames.push_back(solid(1, 1, "red"));
    for (auto& frame : frames)
        frame.magick("PSD");
    Magick::Blob blob;
    Magick::writeImages(frames.begin(), frames.end(), &blob, true);
    return std::string(static_cast<const char*>(blob.data()), blob.length());
}

// A GIF of `frames` frames of 2x2 pixels, the first red, the others blue
// (made by hand: ImageMagick writes no more frames than its list limit).
std::string animatedGif(size_t frames) {
    std::string gif = "GIF89a" + std::string("\x02\x00\x02\x00\x80\x00\x00", 7) + std::string("\xFF\0\0\0\0\xFF", 6);
    for (size_t frame = 0; frame < frames; ++frame) {
        gif += std::string("\x2C\0\0\0\0\x02\0\x02\0\0\x02", 11);
        // Clear, four pixels of one colour, end: the codes take 3 bits until
        // the decoder's table holds 8 entries, then 4.
        const int colour = frame == 0 ? 0 : 1;
        const int codes[] = {4, colour, colour, colour, colour, 5};
        const int widths[] = {3, 3, 3, 3, 4, 4};
        uint32_t bits = 0;
        int held = 0;
        std::string data;
        for (int k = 0; k < 6; ++k) {
            bits |= static_cast<uint32_t>(codes[k]) << held;
            for (held += widths[k]; held >= 8; held -= 8, bits >>= 8)
                data += static_cast<char>(bits & 0xFF);
        }
        if (held > 0)
            data += static_cast<char>(bits & 0xFF);
        gif += static_cast<char>(data.size()) + data + std::string(1, '\0');
    }
    return gif + ";";
}

struct Hostile {
    const char* name;
    std::string bytes;
    const char* extension;
    const char* reason;
};

} // namespace

TEST(LumexaBounds, HostilePicturesAreRefusedBeforeTheWorkTheyAskForWithTheReason) {
    const char* const tooLong = "at most about 30 seconds to draw";
    const char* const tooManyPoints = "points for one shape";
    const char* const tooMuchText = "at most 32 MiB of text, comments and profiles";
    const Hostile hostile[] = {
        {"100 lines of dashes 0.002 long", dashedLines(1000, 100, "0.002"), "svg", tooLong},
        {"100 lines of dashes 0.01 long", dashedLines(1000, 100, "0.01"), "svg", tooLong},
        {"a line of 7 million round-capped dashes", dashedLines(1000, 1, "0.0001", "stroke-linecap=\"round\""), "svg",
         tooLong},
        {"glyphs 25,000 pixels high in a 20x20 drawing",
         drawing(20, 20, repeated("<text x=\"0\" y=\"20\" font-size=\"25000\">A</text>", 3)), "svg",
         "text may be at most 8192 pixels high"},
        {"glyphs turned 10,000 times larger",
         drawing(20, 20, "<g transform=\"scale(10000)\"><text font-size=\"12\">A</text></g>"), "svg",
         "text may be at most 8192 pixels high"},
        {"5,000 round joins of a stroke 10^6 wide", zigzagPolyline(5000, "stroke-width=\"1e6\" stroke-linejoin=\"round\""),
         "svg", tooManyPoints},
        {"a circle of radius 800,000", drawing(100, 100, "<circle cx=\"50\" cy=\"50\" r=\"800000\" fill=\"red\"/>"),
         "svg", tooManyPoints},
        {"a text chunk that unpacks into 33 MiB", pngWith(compressedText("Comment", 33 << 20)), "png", tooMuchText},
        {"five text chunks of 7 MiB unpacked", pngWith(repeated(compressedText("Comment", 7 << 20), 5)), "png",
         tooMuchText},
        {"100,000 empty text chunks", pngWith(repeated(pngChunk("tEXt", std::string("c\0", 2)), 100'000)), "png",
         "at most 4096 ancillary chunks"},
        {"a raw profile that unpacks into 33 MiB", pngWith(compressedText("Raw profile type exif", 33 << 20)), "png",
         tooMuchText},
        {"a colour profile that unpacks into 33 MiB",
         pngWith(pngChunk("iCCP", std::string("icc\0\0", 5) + deflated(std::string(33 << 20, '\0')))), "png",
         tooMuchText},
        {"a JPEG's colour profile in 520 pieces of 64 kB", jpegWith(0xE2, 520), "jpg", tooMuchText},
        {"a JPEG's 520 comments of 64 kB", jpegWith(0xFE, 520), "jpg", tooMuchText},
        {"a GIF's comment of 33 MiB", gifWith(gifComment(33 << 20)), "gif", tooMuchText},
        {"a PSD of 1,100 layers", layeredPsd(1100), "psd", "list length exceeds limit"},
    };
    testsupport::TempDir dir;
    for (const auto& h : hostile) {
        SCOPED_TRACE(h.name);
        const std::string converted = call("imh07", {100, length(h.bytes), std::string_view("PNG"), sv(h.bytes)});
        EXPECT_EQ(converted.rfind("|_error_|", 0), 0u) << converted.substr(0, 300);
        const std::string file = dir.file(std::string("hostile.") + h.extension);
        testsupport::writeFile(file, h.bytes);
        const std::string read = call("imh01", {sv(file), std::string_view("PNG")});
        EXPECT_NE(read.find(h.reason), std::string::npos) << read.substr(0, 300);
        // (As image data, only a PSD's first frame is read.)
        if (std::string_view(h.extension) != "psd") {
            EXPECT_NE(converted.find(h.reason), std::string::npos) << converted.substr(0, 300);
        }
    }
}

TEST(LumexaBounds, PicturesWithTheTextProfilesAndFramesCamerasAndDrawingProgramsWriteAreRead) {
    const std::string xmp(1 << 20, 'x');
    const struct {
        const char* name;
        std::string bytes;
    } ordinary[] = {
        {"dashed lines", dashedLines(1000, 20, "5 3", "stroke-linecap=\"round\"")},
        {"a title 300 pixels high", drawing(1000, 400, "<text x=\"10\" y=\"350\" font-size=\"300\">Title</text>")},
        {"a thick polyline with round joins", zigzagPolyline(500, "stroke-width=\"12\" stroke-linejoin=\"round\"")},
        {"circles and arcs",
         drawing(400, 400, repeated("<circle cx=\"200\" cy=\"200\" r=\"190\" fill=\"none\" stroke=\"red\"/>", 20) +
                               "<path d=\"M10,10 A150,100 0 1 1 300,300\" stroke=\"blue\" fill=\"none\"/>")},
        {"a PNG with XMP of 1 MiB and a colour profile",
         pngWith(pngChunk("iTXt", "XML:com.adobe.xmp" + std::string(5, '\0') + xmp) +
                 pngChunk("iCCP", std::string("icc\0\0", 5) + deflated(std::string(iccProfile(3000).length(), '\0'))))},
        {"a JPEG with a piece of a colour profile of 64 kB", jpegWith(0xE2, 1)},
        {"a JPEG with a comment of 64 kB", jpegWith(0xFE, 1)},
        {"a GIF with a comment", gifWith(gifComment(1000))},
        {"a GIF of 3,000 frames", animatedGif(3000)},
    };
    for (const auto& o : ordinary) {
        SCOPED_TRACE(o.name);
        const std::string converted = call("imh07", {100, length(o.bytes), std::string_view("PNG"), sv(o.bytes)});
        EXPECT_FALSE(isErrorResult(converted)) << converted.substr(0, 300);
    }
    // Of frames beyond the list limit, the first is read, from image data
    // and from a file.
    const std::string gif = animatedGif(3000);
    EXPECT_EQ(pixelAt(call("imh07", {100, length(gif), std::string_view("PNG"), sv(gif)}), 0, 0), kRed);
    testsupport::TempDir dir;
    testsupport::writeFile(dir.file("frames.gif"), gif);
    testing::internal::CaptureStdout();
    const std::string read = call("imh01", {sv(dir.file("frames.gif")), std::string_view("PNG")});
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Destroying excess image frames! ..."), std::string::npos);
    EXPECT_EQ(pixelAt(read, 0, 0), kRed);
}

// A caller without a cancel flag could wait for ever: the call stops at its
// deadline, in the middle of ImageMagick's work or between the shapes of a
// drawing, and says why; a caller with a flag stops its call itself.
TEST(LumexaBounds, ACallWhoseCallerCannotStopItEndsAtItsDeadlineWithTheReason) {
    const std::string photo = encode(varied(1500, 1000), "PNG");
    const std::string circles =
        drawing(1000, 1000, repeated("<circle cx=\"500\" cy=\"500\" r=\"500\" fill=\"red\" stroke=\"blue\"/>", 50));
    {
        const testsupport::ScopedEnvironmentVariable shortDeadline("TESSELO_SERVER_CALL_SECONDS", "0.2");
        const std::string stopped = "|_error_|Stopped: the picture took longer than 0.2 seconds to work on";
        EXPECT_EQ(call("imh15", {length(photo), sv(photo), std::string_view("oil"), 20, 0}), stopped);
        EXPECT_EQ(call("imh07", {100, length(circles), std::string_view("PNG"), sv(circles)}), stopped);
        EXPECT_EQ(call("imh10", {length(circles), sv(circles)}), stopped);
    }
    {
        const testsupport::ScopedEnvironmentVariable noTime("TESSELO_SERVER_CALL_SECONDS", "0");
        const std::string small = png(30, 20);
        EXPECT_EQ(call("imh15", {length(small), sv(small), std::string_view("oil"), 2, 0}),
                  "|_error_|Stopped: the picture took longer than 0 seconds to work on");
        // A caller that handed a flag has no deadline.
        installedServer();
        const platform::AutomationObjectRef object = platform::createObject("Lumexa.clsLumexa");
        const AutomationCancelFlag never{nullptr, [](const void*) -> int32_t { return 0; }};
        ASSERT_EQ(object.get()->functions->watchCancelFlag(object.get(), &never), AUTOMATION_OK);
        EXPECT_EQ(sizeOf(object.call("imh15", {length(small), sv(small), std::string_view("oil"), 2, 0})),
                  (std::pair<size_t, size_t>{30, 20}));
    }
    // A longer time asked for does not lengthen the deadline; the next call
    // works.
    const testsupport::ScopedEnvironmentVariable longer("TESSELO_SERVER_CALL_SECONDS", "100000");
    EXPECT_EQ(sizeOf(call("imh07", {100, length(circles), std::string_view("PNG"), sv(circles)})),
              (std::pair<size_t, size_t>{1000, 1000}));
}
