/*
 * Assembles picture bytes and lists them in two tables, one of pictures to refuse and one of
 * pictures to read. Each entry holds a function that builds its bytes anew on every call, so the
 * tables themselves cost almost nothing. Drawings are SVG text put together from repeated
 * elements; for PNG, GIF and JPEG, extra chunks, blocks or segments are spliced into a small
 * encoded picture. Several builders serve both tables, so a change to one can move cases on both
 * sides of a limit.
 */
#include "imageserver/tests/HostilePictures.h"

#include "imageserver/tests/PictureFixtures.h"

#include <algorithm>
#include <vector>
#include <zlib.h>

namespace lumexatest {

namespace {

// `count` lines across a square of `side`, stroked with the dash pattern.
std::string dashedLines(int side, int count, const std::string& pattern, const std::string& more = "") {
    std::string lines;
    for (int i = 0; i < count; ++i)
        lines += "<line x1=\"0\" y1=\"" + std::to_string(i * side / count) + "\" x2=\"" + std::to_string(side) +
                 "\" y2=\"" + std::to_string(side - i * side / count) + "\" stroke=\"black\" stroke-dasharray=\"" +
                 pattern + "\" " + more + "/>";
    return drawing(side, side, lines);
}

// 7 and 13 share no divisor with 20, so the points go through 20 places and then repeat: 0,0 then
// 7,13 then 14,6. Neighbours never coincide, so no segment is empty.
std::string zigzagPolyline(int points, const std::string& stroke) {
    std::string list;
    for (int i = 0; i < points; ++i)
        list += std::to_string(i * 7 % 20) + "," + std::to_string(i * 13 % 20) + " ";
    return drawing(20, 20, "<polyline points=\"" + list + "\" fill=\"none\" stroke=\"black\" " + stroke + "/>");
}

std::string deflated(const std::string& bytes) {
    // The bound leaves room even for input that does not shrink. compress2 replaces `size` by the
    // number of bytes it wrote, and the resize drops the rest.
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
    // A chunk begins with its length, four bytes before the type name, so a cut at IDAT itself
    // would tear that length from its chunk.
    const size_t pixels = picture.find("IDAT") - 4;
    return picture.substr(0, pixels) + chunks + picture.substr(pixels);
}

std::string compressedText(const std::string& keyword, size_t size) {
    // The first zero ends the keyword and the second names compression method 0, a zlib stream.
    // One repeated letter shrinks about a thousandfold: 200 MB become some 200 kB.
    return pngChunk("zTXt", keyword + std::string(2, '\0') + deflated(std::string(size, 'a')));
}

// A 1x1 GIF with `extensions` before its picture.
std::string gifWith(const std::string& extensions) {
    const std::string picture = encode(solid(1, 1, "red"), "GIF");
    const auto flags = static_cast<unsigned char>(picture[10]);
    // Signature and screen descriptor take 13 bytes. If the top bit of the flags is set, a colour
    // table of 3 * 2^(n+1) bytes follows, n being the low three bits: flags 0x80 give 6 bytes and
    // a cut at 19.
    const size_t header = 13 + ((flags & 0x80) ? 3 * (size_t{2} << (flags & 7)) : 0);
    return picture.substr(0, header) + extensions + picture.substr(header);
}

std::string gifComment(size_t size) {
    std::string comment = "\x21\xFE";
    // Each block is led by one byte with its length, hence at most 255: a comment of 1000 bytes
    // becomes blocks of 255, 255, 255 and 235, then an empty one as the end.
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
    // The length 0xFFFF counts its own two bytes, hence 65,533 of payload. 520 segments hold
    // 34,077,160 bytes, just over the 33,554,432 of 32 MiB.
    std::string segment = {'\xFF', static_cast<char>(marker), '\xFF', '\xFF'};
    segment.append(65533, 'j');
    return picture.substr(0, 2) + repeated(segment, count) + picture.substr(2);
}

// A PSD of `layers` layers of 1x1 pixels.
std::string layeredPsd(size_t layers) {
    std::vector<Magick::Image> frames;
    // One image more than `layers`: ImageMagick writes the first as the flattened picture and the
    // others as layers.
    for (size_t i = 0; i <= layers; ++i)
        frames.push_back(solid(1, 1, "red"));
    for (auto& frame : frames)
        frame.magick("PSD");
    Magick::Blob blob;
    Magick::writeImages(frames.begin(), frames.end(), &blob, true);
    return std::string(static_cast<const char*>(blob.data()), blob.length());
}

} // namespace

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
            // Codes are packed from the lowest bit up. For a blue frame the 20 bits become the
            // bytes 4C 12 05, the last of them written after the loop from the 4 bits left over.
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


// The array is static, so the span stays valid after the return.
std::span<const HostilePicture> hostilePictures() {
    static const char* const tooLong = "at most about 30 seconds to draw";
    static const char* const tooManyPoints = "points for one shape";
    // Both limits below look past single numbers: five chunks of 7 MiB exceed 32 MiB only as a
    // sum, and a font size of 12 exceeds 8192 only after the scale of 10,000.
    static const char* const tooMuchText = "at most 32 MiB of text, comments and profiles";
    static const char* const tooHigh = "text may be at most 8192 pixels high";
    static const HostilePicture pictures[] = {
        {"100 lines of dashes 0.002 long", [] { return dashedLines(1000, 100, "0.002"); }, "svg", tooLong},
        {"100 lines of dashes 0.01 long", [] { return dashedLines(1000, 100, "0.01"); }, "svg", tooLong},
        {"a line of 7 million round-capped dashes",
         [] { return dashedLines(1000, 1, "0.0001", "stroke-linecap=\"round\""); }, "svg", tooLong},
        {"glyphs 25,000 pixels high in a 20x20 drawing",
         [] { return drawing(20, 20, repeated("<text x=\"0\" y=\"20\" font-size=\"25000\">A</text>", 3)); }, "svg",
         tooHigh},
        {"glyphs turned 10,000 times larger",
         [] { return drawing(20, 20, "<g transform=\"scale(10000)\"><text font-size=\"12\">A</text></g>"); }, "svg",
         tooHigh},
        {"5,000 round joins of a stroke 10^6 wide",
         [] { return zigzagPolyline(5000, "stroke-width=\"1e6\" stroke-linejoin=\"round\""); }, "svg", tooManyPoints},
        {"a circle of radius 800,000",
         [] { return drawing(100, 100, "<circle cx=\"50\" cy=\"50\" r=\"800000\" fill=\"red\"/>"); }, "svg",
         tooManyPoints},
        {"five text chunks of 200 MB unpacked", [] { return pngWith(repeated(compressedText("Comment", 200'000'000), 5)); },
         "png", tooMuchText},
        {"a text chunk that unpacks into 33 MiB", [] { return pngWith(compressedText("Comment", 33 << 20)); }, "png",
         tooMuchText},
        {"five text chunks of 7 MiB unpacked", [] { return pngWith(repeated(compressedText("Comment", 7 << 20), 5)); },
         "png", tooMuchText},
        {"100,000 empty text chunks",
         [] { return pngWith(repeated(pngChunk("tEXt", std::string("c\0", 2)), 100'000)); }, "png",
         "at most 4096 ancillary chunks"},
        {"a raw profile that unpacks into 33 MiB",
         [] { return pngWith(compressedText("Raw profile type exif", 33 << 20)); }, "png", tooMuchText},
        {"a colour profile that unpacks into 33 MiB",
         [] { return pngWith(pngChunk("iCCP", std::string("icc\0\0", 5) + deflated(std::string(33 << 20, '\0')))); },
         "png", tooMuchText},
        {"a JPEG's colour profile in 520 pieces of 64 kB", [] { return jpegWith(0xE2, 520); }, "jpg", tooMuchText},
        {"a JPEG's 520 comments of 64 kB", [] { return jpegWith(0xFE, 520); }, "jpg", tooMuchText},
        {"a GIF's comment of 33 MiB", [] { return gifWith(gifComment(33 << 20)); }, "gif", tooMuchText},
        {"a PSD of 1,100 layers", [] { return layeredPsd(1100); }, "psd", "List length exceeds limit", true},
    };
    return pictures;
}

std::span<const OrdinaryPicture> ordinaryPictures() {
    static const OrdinaryPicture pictures[] = {
        {"dashed lines", [] { return dashedLines(1000, 20, "5 3", "stroke-linecap=\"round\""); }},
        {"a title 300 pixels high",
         [] { return drawing(1000, 400, "<text x=\"10\" y=\"350\" font-size=\"300\">Title</text>"); }},
        {"a thick polyline with round joins",
         [] { return zigzagPolyline(500, "stroke-width=\"12\" stroke-linejoin=\"round\""); }},
        {"circles and arcs",
         [] {
             // Radii of 150 and 100 cannot span the way from 10,10 to 300,300, so SVG's rules
             // enlarge them in proportion, here about 1.74 times.
             return drawing(400, 400,
                            repeated("<circle cx=\"200\" cy=\"200\" r=\"190\" fill=\"none\" stroke=\"red\"/>", 20) +
                                "<path d=\"M10,10 A150,100 0 1 1 300,300\" stroke=\"blue\" fill=\"none\"/>");
         }},
        {"a PNG with XMP of 1 MiB and a colour profile of 3 kB",
         [] {
             // The five zeros end the keyword, say that the text is not compressed (flag and
             // method), and end an empty language tag and an empty translated keyword.
             return pngWith(pngChunk("iTXt", "XML:com.adobe.xmp" + std::string(5, '\0') + std::string(1 << 20, 'x')) +
                            pngChunk("iCCP", std::string("icc\0\0", 5) + deflated(std::string(3000, '\0'))));
         }},
        {"a JPEG with a piece of a colour profile of 64 kB", [] { return jpegWith(0xE2, 1); }},
        {"a JPEG with a comment of 64 kB", [] { return jpegWith(0xFE, 1); }},
        {"a GIF with a comment", [] { return gifWith(gifComment(1000)); }},
        {"a GIF of 3,000 frames", [] { return animatedGif(3000); }},
    };
    return pictures;
}

} // namespace lumexatest
