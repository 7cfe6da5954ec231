#include "platform/gui/Picture.h"

#include "platform/RunTimeError.h"
#include "platform/gui/Screen.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace platform::gui {

namespace {

constexpr double HimetricPerTwip = 2540.0 / 1440.0;

uint32_t readLittleEndian32(std::string_view bytes, size_t offset) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<uint8_t>(bytes[offset + i]);
    return value;
}

void appendLittleEndian32(std::string& bytes, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void appendLittleEndian16(std::string& bytes, uint16_t value) {
    bytes.push_back(static_cast<char>(value & 0xFF));
    bytes.push_back(static_cast<char>(value >> 8));
}

// The rows between checks for a stop.
constexpr int RowsAtOnce = 64;

// Whether Qt writes the picture's BMP with 24-bit pixels: every picture of
// more than 8 bits a pixel (those of fewer get a colour table).
bool writtenTrueColour(const QImage& image) { return image.depth() > 8; }

// The BMP file Qt writes for a picture of more than 8 bits a pixel: blue,
// green and red of each pixel in rows from the bottom, each padded to 4
// bytes; nothing once `stopped` answers true. A picture of 32-bit pixels is
// read as it is, any other converted a band at a time, as Qt converts it
// whole.
std::optional<std::string> trueColourBitmap(const QImage& image, const std::function<bool()>& stopped) {
    constexpr uint32_t FileHeader = 14, InfoHeader = 40;
    const int width = image.width(), height = image.height();
    const size_t rowBytes = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
    const size_t pixelBytes = rowBytes * static_cast<size_t>(height);
    const bool asItIs = image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32;
    std::string file;
    file.reserve(FileHeader + InfoHeader + pixelBytes);
    file += "BM";
    appendLittleEndian32(file, static_cast<uint32_t>(FileHeader + InfoHeader + pixelBytes));
    appendLittleEndian32(file, 0);
    appendLittleEndian32(file, FileHeader + InfoHeader);
    appendLittleEndian32(file, InfoHeader);
    appendLittleEndian32(file, static_cast<uint32_t>(width));
    appendLittleEndian32(file, static_cast<uint32_t>(height));
    appendLittleEndian16(file, 1);  // planes
    appendLittleEndian16(file, 24); // bits a pixel
    appendLittleEndian32(file, 0);  // no compression
    appendLittleEndian32(file, static_cast<uint32_t>(pixelBytes));
    appendLittleEndian32(file, static_cast<uint32_t>(image.dotsPerMeterX()));
    appendLittleEndian32(file, static_cast<uint32_t>(image.dotsPerMeterY()));
    appendLittleEndian32(file, 0); // colours used
    appendLittleEndian32(file, 0); // colours important
    // Each row is added as it is made (its padding zero): filling the whole
    // file's memory first would take a camera's photo a good part of the
    // time, with no stop meanwhile.
    QImage band;
    int bandTop = 0;
    for (int y = height - 1; y >= 0; --y) {
        if ((height - 1 - y) % RowsAtOnce == 0) {
            if (stopped())
                return std::nullopt;
            if (!asItIs) {
                bandTop = std::max(0, y - RowsAtOnce + 1);
                band = image.copy(0, bandTop, width, y - bandTop + 1).convertToFormat(QImage::Format_RGB32);
            }
        }
        const auto* pixel =
            reinterpret_cast<const QRgb*>(asItIs ? image.constScanLine(y) : band.constScanLine(y - bandTop));
        const size_t row = file.size();
        file.resize(row + rowBytes, '\0');
        char* out = file.data() + row;
        for (int x = 0; x < width; ++x, ++pixel) {
            *out++ = static_cast<char>(qBlue(*pixel));
            *out++ = static_cast<char>(qGreen(*pixel));
            *out++ = static_cast<char>(qRed(*pixel));
        }
    }
    return file;
}

// A copy of the bytes made a piece at a time: a camera's photo's file is
// tens of megabytes, each page of its copy a fault. Nothing once `stopped`
// answers true.
std::optional<std::string> copyInPieces(std::string_view bytes, const std::function<bool()>& stopped) {
    constexpr size_t PieceBytes = size_t{4} << 20;
    std::string copy;
    copy.reserve(bytes.size());
    for (size_t at = 0; at < bytes.size(); at += PieceBytes) {
        if (stopped())
            return std::nullopt;
        copy.append(bytes.substr(at, PieceBytes));
    }
    return copy;
}

// The bytes of an image file in memory, read by Qt's image readers as they
// take them in (a few kilobytes at a time, as a decoder asks for more): a
// read that is to stop finds no more, nor does any after it, so the reader
// gives up at once.
class StoppableBytes final : public QIODevice {
public:
    StoppableBytes(std::string_view bytes, const std::function<bool()>& stopped) : bytes_(bytes), stopped_(stopped) {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return false; }
    qint64 size() const override { return static_cast<qint64>(bytes_.size()); }

protected:
    qint64 readData(char* data, qint64 most) override {
        if (stopping_ || (stopping_ = stopped_()))
            return -1;
        const auto at = static_cast<size_t>(pos());
        const size_t count = std::min(static_cast<size_t>(most), bytes_.size() - std::min(at, bytes_.size()));
        std::memcpy(data, bytes_.data() + at, count);
        return static_cast<qint64>(count);
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    std::string_view bytes_;
    const std::function<bool()>& stopped_;
    bool stopping_ = false;
};

// The pixels of a BMP file of 24-bit pixels without compression, with a
// picture header of 40, 108 or 124 bytes, as Qt's reader makes them, read a
// band of rows at a time: nothing once `stopped` answers true. A null image
// for a file of any other form or size, which Qt's reader is to read.
std::optional<QImage> trueColourBitmapPixels(std::string_view bytes, const std::function<bool()>& stopped) {
    constexpr uint32_t FileHeader = 14;
    if (bytes.size() < FileHeader + 40 || bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max()) ||
        !bytes.starts_with("BM"))
        return QImage();
    const uint32_t pixelsAt = readLittleEndian32(bytes, 10), infoHeader = readLittleEndian32(bytes, 14);
    const auto width = static_cast<int32_t>(readLittleEndian32(bytes, 18));
    const auto storedHeight = static_cast<int32_t>(readLittleEndian32(bytes, 22));
    const uint32_t planesAndBits = readLittleEndian32(bytes, 26), compression = readLittleEndian32(bytes, 30);
    const bool plain = (infoHeader == 40 || infoHeader == 108 || infoHeader == 124) &&
                       planesAndBits == (24u << 16 | 1) && compression == 0;
    if (!plain || width <= 0 || storedHeight == 0 || storedHeight == std::numeric_limits<int32_t>::min() ||
        pixelsAt < FileHeader + infoHeader)
        return QImage();
    const bool bottomUp = storedHeight > 0;
    const int height = bottomUp ? storedHeight : -storedHeight;
    const size_t rowBytes = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
    // Past Qt's limit on a picture's memory, its reader refuses the file.
    const uint64_t imageBytes = uint64_t{4} * static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    if (pixelsAt > bytes.size() || rowBytes * static_cast<size_t>(height) > bytes.size() - pixelsAt ||
        imageBytes > uint64_t{static_cast<uint64_t>(QImageReader::allocationLimit())} << 20)
        return QImage();
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull())
        return QImage();
    image.setDotsPerMeterX(static_cast<int32_t>(readLittleEndian32(bytes, 38)));
    image.setDotsPerMeterY(static_cast<int32_t>(readLittleEndian32(bytes, 42)));
    for (int row = 0; row < height; ++row) {
        if (row % RowsAtOnce == 0 && stopped())
            return std::nullopt;
        const auto* in =
            reinterpret_cast<const uint8_t*>(bytes.data() + pixelsAt + rowBytes * static_cast<size_t>(row));
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(bottomUp ? height - 1 - row : row));
        for (int x = 0; x < width; ++x, in += 3)
            out[x] = qRgb(in[2], in[1], in[0]);
    }
    return image;
}

} // namespace

Picture::Picture(QImage image) : image_(std::move(image)) {}

Picture Picture::fromFileBytes(std::string_view bytes) {
    Picture picture = pixelsOf(bytes);
    auto kept = std::make_shared<const std::string>(bytes);
    picture.originalFile_ = *kept;
    picture.fileKeeper_ = std::move(kept);
    return picture;
}

std::optional<Picture> Picture::fromFileBytes(std::string bytes, const std::function<bool()>& stopped) {
    std::optional<Picture> picture = pixelsOf(bytes, stopped);
    if (picture) {
        auto kept = std::make_shared<const std::string>(std::move(bytes));
        picture->originalFile_ = *kept;
        picture->fileKeeper_ = std::move(kept);
    }
    return picture;
}

Picture Picture::fromFileBytes(std::shared_ptr<const void> keeper, std::string_view bytes) {
    Picture picture = pixelsOf(bytes);
    picture.originalFile_ = bytes;
    picture.fileKeeper_ = std::move(keeper);
    return picture;
}

Picture Picture::pixelsOf(std::string_view bytes) {
    std::optional<Picture> picture = pixelsOf(bytes, [] { return false; });
    return std::move(picture).value();
}

std::optional<Picture> Picture::pixelsOf(std::string_view bytes, const std::function<bool()>& stopped) {
    if (bytes.empty() || bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max()))
        throw RunTimeError(ErrorNumber::InvalidPicture);
    if (stopped())
        return std::nullopt;
    // A true-colour BMP (the image server's) is read straight into its
    // pixels, which Qt's reader does a good deal more slowly.
    std::optional<QImage> pixels = trueColourBitmapPixels(bytes, stopped);
    if (!pixels)
        return std::nullopt;
    if (pixels->isNull()) {
        StoppableBytes file(bytes, stopped);
        pixels = QImageReader(&file).read();
        // A reader that found no more bytes may have made part of a picture.
        if (stopped())
            return std::nullopt;
    }
    if (pixels->isNull())
        throw RunTimeError(ErrorNumber::InvalidPicture);
    return Picture(std::move(*pixels));
}

Picture Picture::load(std::string_view stream) {
    if (stream.size() < StreamHeaderSize || readLittleEndian32(stream, 0) != StreamTag)
        throw RunTimeError(ErrorNumber::InvalidPicture);
    const uint32_t count = readLittleEndian32(stream, 4);
    if (count > stream.size() - StreamHeaderSize)
        throw RunTimeError(ErrorNumber::InvalidPicture);
    if (count == 0)
        return Picture();
    return fromFileBytes(stream.substr(StreamHeaderSize, count));
}

QImage& Picture::mutableImage() {
    fileKeeper_.reset();
    originalFile_ = {};
    return image_;
}

int32_t Picture::widthHimetric() const {
    return static_cast<int32_t>(std::nearbyint(widthPixels() * twipsPerPixelX() * HimetricPerTwip));
}

int32_t Picture::heightHimetric() const {
    return static_cast<int32_t>(std::nearbyint(heightPixels() * twipsPerPixelY() * HimetricPerTwip));
}

std::string Picture::fileBytes() const {
    if (isEmpty())
        return {};
    if (fileKeeper_)
        return std::string(originalFile_);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "bmp");
    if (!writer.write(image_))
        throw RunTimeError(ErrorNumber::InvalidPicture, writer.errorString().toStdString());
    return std::string(data.constData(), static_cast<size_t>(data.size()));
}

std::optional<std::string> Picture::fileBytes(const std::function<bool()>& stopped) const {
    if (stopped())
        return std::nullopt;
    if (fileKeeper_)
        return copyInPieces(originalFile_, stopped);
    if (!isEmpty() && writtenTrueColour(image_))
        return trueColourBitmap(image_, stopped);
    std::string file = fileBytes();
    if (stopped())
        return std::nullopt;
    return file;
}

std::string Picture::save() const {
    const std::string file = fileBytes();
    std::string stream;
    stream.reserve(StreamHeaderSize + file.size());
    appendLittleEndian32(stream, StreamTag);
    appendLittleEndian32(stream, static_cast<uint32_t>(file.size()));
    stream += file;
    return stream;
}

} // namespace platform::gui
