/*
 * Carries pictures between the picture object, file bytes and image text, and reads sizes,
 * descriptions, error texts and extensions. The plain conversions hand over to Picture, while the
 * overloads taking job steps pass it a callback that asks for a stop and turn a stopped result
 * into JobCancelled. PNG files are built here: rows go in bands through a row filter, then a
 * deflater that appends data chunks to the file's text, framed by the header chunk before and the
 * end chunk after. That order matters, because the filter needs the previous raw row and the
 * deflater must be finished before the end chunk.
 */
#include "core/services/modImgUtils.h"

#include "platform/RunTimeError.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <new>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>
#include <zlib.h>

using platform::gui::Picture;

namespace modImgUtils {

namespace {

std::string trimBlanks(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The pixel count of a scale size, rounded half to even; 0 when it does not
// fit a 32-bit number.
int32_t wholePixels(double pixels) {
    // The default rounding mode takes halves to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    const double rounded = std::nearbyint(pixels);
    // Written as a negated range test so that NaN, which fails both comparisons, also gives 0 and
    // never reaches the cast.
    if (!(rounded >= std::numeric_limits<int32_t>::min() && rounded <= std::numeric_limits<int32_t>::max()))
        return 0;
    return static_cast<int32_t>(rounded);
}

// ---- A PNG file made a band of rows at a time

// The rows deflated between two asks whether to stop.
constexpr int PngBandRows = 64;
// The most bytes of deflated rows a data chunk holds.
constexpr size_t PngChunkBytes = 1 << 16;

void appendBigEndian32(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

// A chunk: the data's length, the type, the data, and the CRC of type and
// data.
void appendPngChunk(std::string& out, const char (&type)[5], std::string_view data) {
    appendBigEndian32(out, static_cast<uint32_t>(data.size()));
    // Kept as an offset, not a pointer, because the appends below may move the text's storage. The
    // CRC starts here, so it leaves out the length.
    const size_t typeAt = out.size();
    out.append(type, 4);
    out.append(data);
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(out.data() + typeAt), static_cast<uInt>(4 + data.size()));
    appendBigEndian32(out, static_cast<uint32_t>(crc));
}

// Picks the neighbour closest to left + above - aboveLeft. With 10, 20 and 15 the estimate is 15,
// the distances are 5, 5 and 0, and aboveLeft wins. Ties go to left, then above; a PNG reader
// repeats this choice, so the order of the tests must stay.
uint8_t paethPredictor(int left, int above, int aboveLeft) {
    const int estimate = left + above - aboveLeft;
    const int toLeft = std::abs(estimate - left);
    const int toAbove = std::abs(estimate - above);
    const int toAboveLeft = std::abs(estimate - aboveLeft);
    if (toLeft <= toAbove && toLeft <= toAboveLeft)
        return static_cast<uint8_t>(left);
    return static_cast<uint8_t>(toAbove <= toAboveLeft ? above : aboveLeft);
}

// Filters rows as libpng's adaptive filtering does: of the five filters,
// the one whose bytes, read as signed numbers, add up to the least.
class PngRowFilter {
public:
    PngRowFilter(size_t rowBytes, size_t pixelBytes) : rowBytes_(rowBytes), pixelBytes_(pixelBytes), noRow_(rowBytes) {
        for (size_t type = 0; type < candidates_.size(); ++type) {
            // One byte more than the row, since a PNG row starts with its filter's number; that
            // byte is set once here and the filters write behind it.
            candidates_[type].resize(rowBytes + 1);
            candidates_[type][0] = static_cast<uint8_t>(type);
        }
    }

    // The filtered row, its filter's type first; above is the row before it
    // (nothing for the first).
    const std::vector<uint8_t>& filtered(const uint8_t* row, const uint8_t* above) {
        const uint8_t* up = above ? above : noRow_.data();
        uint8_t* none = candidates_[0].data() + 1;
        uint8_t* sub = candidates_[1].data() + 1;
        uint8_t* upward = candidates_[2].data() + 1;
        uint8_t* average = candidates_[3].data() + 1;
        uint8_t* paeth = candidates_[4].data() + 1;
        std::array<uint64_t, 5> sums{};
        const auto add = [&sums](size_t type, uint8_t byte) {
            // The byte counts by its distance from zero as a signed number: 251, which is 5 - 10
            // wrapped to a byte, counts as 5.
            sums[type] += static_cast<uint64_t>(std::abs(static_cast<int>(static_cast<int8_t>(byte))));
        };
        for (size_t x = 0; x < rowBytes_; ++x) {
            // The first pixel has nothing to its left.
            const bool first = x < pixelBytes_;
            const int left = first ? 0 : row[x - pixelBytes_];
            const int upLeft = first ? 0 : up[x - pixelBytes_];
            none[x] = row[x];
            sub[x] = static_cast<uint8_t>(row[x] - left);
            upward[x] = static_cast<uint8_t>(row[x] - up[x]);
            // The sum is formed as an int, so it does not wrap before halving: 200 and 100 give
            // 150. The difference then wraps to a byte, which a reader undoes by adding modulo
            // 256.
            average[x] = static_cast<uint8_t>(row[x] - ((left + up[x]) >> 1));
            paeth[x] = static_cast<uint8_t>(row[x] - paethPredictor(left, up[x], upLeft));
            add(0, none[x]);
            add(1, sub[x]);
            add(2, upward[x]);
            add(3, average[x]);
            add(4, paeth[x]);
        }
        // On equal sums min_element returns the first, so the lower filter number wins. The result
        // refers to a member buffer that the next call overwrites.
        return candidates_[static_cast<size_t>(std::min_element(sums.begin(), sums.end()) - sums.begin())];
    }

private:
    size_t rowBytes_;
    size_t pixelBytes_;
    // The row above the first.
    std::vector<uint8_t> noRow_;
    std::array<std::vector<uint8_t>, 5> candidates_;
};

// Deflates what it is given into the file's data chunks as they fill.
class PngDeflater {
public:
    // Keeps a reference to the file's text, which must outlive this object. The positive window
    // size of 15 makes zlib write its own header and checksum, which PNG data needs.
    explicit PngDeflater(std::string& file) : file_(file), out_(PngChunkBytes) {
        // zlib's level 6 and its strategy for filtered rows, as libpng's.
        if (deflateInit2(&stream_, 6, Z_DEFLATED, 15, 8, Z_FILTERED) != Z_OK)
            throw std::bad_alloc();
        restartChunk();
    }
    ~PngDeflater() { deflateEnd(&stream_); }
    // zlib's internal state points back to its stream, and a copy would also end the same stream
    // twice, so copying is ruled out.
    PngDeflater(const PngDeflater&) = delete;
    PngDeflater& operator=(const PngDeflater&) = delete;

    void add(const std::vector<uint8_t>& bytes) { deflateInto(bytes.data(), bytes.size(), Z_NO_FLUSH); }
    // Belongs after the last row: it flushes what zlib still holds and closes the stream, so no
    // add may follow.
    void finish() { deflateInto(nullptr, 0, Z_FINISH); }

private:
    void deflateInto(const uint8_t* bytes, size_t size, int flush) {
        stream_.next_in = const_cast<Bytef*>(bytes);
        stream_.avail_in = static_cast<uInt>(size);
        while (true) {
            const int result = deflate(&stream_, flush);
            // A full buffer may mean that zlib holds more output even when the input is used up,
            // so the chunk is written out and deflate called again before the end is tested.
            if (stream_.avail_out == 0) {
                emitChunk();
                continue;
            }
            if (flush == Z_FINISH ? result == Z_STREAM_END : stream_.avail_in == 0)
                break;
        }
        // The last chunk is usually partly filled. If the stream ended exactly on a full buffer,
        // the loop has already written it, and this test avoids an empty chunk.
        if (flush == Z_FINISH && stream_.avail_out < out_.size())
            emitChunk();
    }
    void emitChunk() {
        appendPngChunk(file_, "IDAT",
                       std::string_view(reinterpret_cast<const char*>(out_.data()), out_.size() - stream_.avail_out));
        restartChunk();
    }
    void restartChunk() {
        stream_.next_out = out_.data();
        stream_.avail_out = static_cast<uInt>(out_.size());
    }

    std::string& file_;
    std::vector<Bytef> out_;
    z_stream stream_{};
};

} // namespace

// Iterator ranges keep zero bytes inside the image, and a negative char becomes its byte value
// again, -1 giving 255.
ByteArray StringToBytes(const std::string& imageText) { return ByteArray(imageText.begin(), imageText.end()); }

std::string BytesToString(const ByteArray& bytes) { return std::string(bytes.begin(), bytes.end()); }

void PictureToBytes(const Picture& picture, ByteArray& bytes) {
    const std::string saved = picture.save();
    // Replaces whatever the caller's array held; the saved form must be at least as long as the
    // stream header that is skipped.
    bytes.assign(saved.begin() + Picture::StreamHeaderSize, saved.end());
}

Picture BytesToPicture(const ByteArray& bytes) {
    return BytesToPicture(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

Picture BytesToPicture(std::string_view bytes) {
    if (bytes.empty())
        throw RunTimeError(ErrorNumber::InvalidPicture);
    return Picture::fromFileBytes(bytes);
}

Picture BytesToPicture(modMain::JobSteps& steps, std::string imageText) {
    // An empty optional stands for a stop alone, hence the JobCancelled below. The callback refers
    // to the caller's steps, so it must not be kept beyond the call.
    std::optional<Picture> picture = Picture::fromFileBytes(std::move(imageText), [&steps] { return steps.Stopping(); });
    if (!picture)
        throw modMain::JobCancelled{};
    return std::move(*picture);
}

std::string PictureFileOf(modMain::JobSteps& steps, const Picture& picture) {
    std::optional<std::string> file = picture.fileBytes([&steps] { return steps.Stopping(); });
    // Given up only once the job is to stop, which ends it here.
    steps.Check();
    return std::move(file).value();
}

std::optional<std::string> PngFileOf(const QImage& image, const std::function<bool()>& stopped) {
    // Asked before the null test, so a stop takes precedence over the empty text.
    if (stopped())
        return std::nullopt;
    if (image.isNull())
        return std::string();
    const bool alpha = image.hasAlphaChannel();
    // Both formats store their samples in the byte order PNG expects, so rows can be filtered
    // without rearranging them.
    const QImage::Format samples = alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888;
    const size_t pixelBytes = alpha ? 4 : 3;
    const size_t rowBytes = static_cast<size_t>(image.width()) * pixelBytes;

    // The length is given explicitly, so the signature's 8 bytes are taken as they stand.
    std::string file("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    appendBigEndian32(header, static_cast<uint32_t>(image.width()));
    appendBigEndian32(header, static_cast<uint32_t>(image.height()));
    // 8 bits a sample, true colour (with alpha), deflated, filtered by rows,
    // not interlaced.
    header += {8, static_cast<char>(alpha ? 6 : 2), 0, 0, 0};
    appendPngChunk(file, "IHDR", header);

    PngRowFilter filter(rowBytes, pixelBytes);
    PngDeflater deflater(file);
    // Holds a copy of the previous row, because the band it came from is gone when the next band
    // starts.
    std::vector<uint8_t> above(rowBytes);
    for (int top = 0; top < image.height(); top += PngBandRows) {
        if (stopped())
            return std::nullopt;
        const int rows = std::min(PngBandRows, image.height() - top);
        // Converting a band at a time keeps the extra memory to 64 rows and the wait between two
        // stop requests short. An image of 150 rows gives bands of 64, 64 and 22.
        const QImage band = image.copy(0, top, image.width(), rows).convertToFormat(samples);
        for (int y = 0; y < rows; ++y) {
            // Fetched row by row because QImage pads rows to 4 bytes: 3 RGB pixels take 9 bytes in
            // a row of 12. The padding stays out of the file.
            const uint8_t* row = band.constScanLine(y);
            deflater.add(filter.filtered(row, top + y > 0 ? above.data() : nullptr));
            // The raw row is kept, not the filtered one, since the filters predict from unfiltered
            // samples.
            std::copy(row, row + rowBytes, above.begin());
        }
    }
    deflater.finish();
    appendPngChunk(file, "IEND", {});
    return file;
}

std::string PngFileOf(modMain::JobSteps& steps, const Picture& picture) {
    // Same protocol as PictureFileOf: nothing comes back after a stop, and Check must run before
    // the value is taken.
    std::optional<std::string> file = PngFileOf(picture.image(), [&steps] { return steps.Stopping(); });
    // Given up only once the job is to stop, which ends it here.
    steps.Check();
    return std::move(file).value();
}

std::optional<QSize> BitmapSize(std::string_view bitmap) {
    // The file header (14 bytes), then the bitmap header's size; an OS/2
    // header of 12 bytes holds 16-bit sides, every later one 32-bit sides.
    constexpr size_t FileHeaderBytes = 14;
    constexpr uint32_t CoreHeaderBytes = 12;
    const auto littleEndian = [bitmap](size_t at, size_t bytes) {
        uint32_t value = 0;
        for (size_t i = 0; i < bytes; ++i)
            value |= static_cast<uint32_t>(static_cast<uint8_t>(bitmap[at + i])) << (8 * i);
        return value;
    };
    if (bitmap.size() < FileHeaderBytes + 4 || !bitmap.starts_with("BM"))
        return std::nullopt;
    const bool core = littleEndian(FileHeaderBytes, 4) == CoreHeaderBytes;
    const size_t sideBytes = core ? 2 : 4;
    // Makes sure both sides are present before they are read: 22 bytes in all for the 12-byte
    // header, 26 for the others.
    if (bitmap.size() < FileHeaderBytes + 4 + 2 * sideBytes)
        return std::nullopt;
    const int64_t width = core ? static_cast<int16_t>(littleEndian(FileHeaderBytes + 4, 2))
                               : static_cast<int32_t>(littleEndian(FileHeaderBytes + 4, 4));
    // Held in 64 bits so that negating the lowest 32-bit number cannot overflow; it becomes
    // 2147483648, which the range test below refuses.
    int64_t height = core ? static_cast<int16_t>(littleEndian(FileHeaderBytes + 6, 2))
                          : static_cast<int32_t>(littleEndian(FileHeaderBytes + 8, 4));
    // A negative height is a picture stored top row first.
    height = height < 0 ? -height : height;
    if (width <= 0 || height <= 0 || width > std::numeric_limits<int>::max() ||
        height > std::numeric_limits<int>::max())
        return std::nullopt;
    return QSize(static_cast<int>(width), static_cast<int>(height));
}

Picture PicturePixelsOf(modMain::JobSteps& steps, std::string_view imageText) {
    std::optional<Picture> picture = Picture::pixelsOf(imageText, [&steps] { return steps.Stopping(); });
    if (!picture)
        throw modMain::JobCancelled{};
    return std::move(*picture);
}

Picture ClonePicture(const Picture& picture) {
    ByteArray bytes;
    PictureToBytes(picture, bytes);
    // The text binds to the string_view overload, and the temporary lives until the call has
    // returned.
    return BytesToPicture(StringToBytes(BytesToString(bytes)));
}

// Width and height are filled in independently, and the caller's variables keep the computed sizes
// even when no picture results. A size too large for 32 bits becomes 0 and is refused by the test
// below.
std::optional<Picture> CapturePicture(const platform::gui::DrawSurface& surface, int32_t& width, int32_t& height) {
    if (width == 0)
        width = wholePixels(surface.scaleXToPixels(surface.scaleWidth()));
    if (height == 0)
        height = wholePixels(surface.scaleYToPixels(surface.scaleHeight()));
    if (width <= 0 || height <= 0)
        return std::nullopt;
    QImage pixels = surface.copyPixels(0, 0, width, height);
    if (pixels.isNull())
        return std::nullopt;
    return Picture(std::move(pixels));
}

void GetImageInfo(const std::string& imageText, clsMemMan& store, core::ImageServer server) {
    // Comes before the server is asked, so that the early return leaves no entries of an earlier
    // image.
    store.Columns(store.Columns());
    const platform::Outcome<std::string> info = server.imageInfo(imageText);
    // A failure is no description, even when its reason holds a "=".
    if (!info || info->empty())
        return;
    // A view into the outcome's text, which stays alive for the whole loop.
    std::string_view rest(*info);
    while (true) {
        const size_t bar = rest.find('|');
        const std::string_view item = rest.substr(0, bar);
        const size_t equals = item.find('=');
        if (equals != std::string_view::npos) {
            const std::string_view value = item.substr(equals + 1);
            // The value ends at a second "=". From "width=640|note=a=b|x" the store gets width as
            // 640 and note as a, while x, having no "=", is skipped.
            store.SetVariableEx(item.substr(0, equals), std::string(value.substr(0, value.find('='))));
        }
        // Must come before the prefix is removed: with no bar left, bar + 1 would wrap to 0 and
        // the loop would repeat the last item forever.
        if (bar == std::string_view::npos)
            break;
        rest.remove_prefix(bar + 1);
    }
}

std::string ImageErrorText(int32_t code, const std::string& detail) {
    std::string text;
    switch (code) {
    case 10: text = "Invalid image"; break;
    case 20: text = "Unable to save image"; break;
    case 30: text = "Image processing error"; break;
    case 40: text = "Image type is read only"; break;
    case 100: text = "Invalid property value"; break;
    case 110: text = "Property is read only"; break;
    case 200: text = "Unable to connect to server"; break;
    case 210: text = "Unable to retrieve image using HTTP/FTP"; break;
    default: break;
    }
    // The detail is tested before trimming. Code 200 with " timeout " gives "Unable to connect to
    // server ( timeout)".
    if (!detail.empty())
        text += " ( " + trimBlanks(detail) + ")";
    return text;
}

std::string GetImageExtension(const std::string& path) {
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos)
        return {};
    std::string extension = path.substr(dot + 1);
    // The lambda takes an unsigned char because tolower is undefined for negative values, which
    // bytes above 127 can be as plain char.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Trimming removes spaces at both ends, so "scan.TIF " gives "tif"; a path ending in a dot
    // gives the empty text.
    return trimBlanks(extension);
}

} // namespace modImgUtils
