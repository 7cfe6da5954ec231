#include "imageserver/ImageData.h"

#include "imageserver/ArgumentChecks.h"
#include "imageserver/BmpEncoder.h"
#include "imageserver/ByteSink.h"
#include "imageserver/CancelMonitor.h"
#include "imageserver/FileBytes.h"
#include "imageserver/GifColours.h"
#include "imageserver/GreyRows.h"
#include "imageserver/ImageFormat.h"
#include "imageserver/LittleEndian.h"
#include "imageserver/MethodFrame.h"
#include "imageserver/PngEncoder.h"
#include "imageserver/ReaderGuard.h"
#include "imageserver/ServerFolder.h"
#include "imageserver/WriterFaults.h"
#include "platform/Files.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace lumexa {

namespace {

std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// The format ImageMagick finds for bytes (from their signature, else from
// the extension of the file they were read from, if any); "" when none.
std::string detectFormat(std::string_view bytes, const std::string& fileName) {
    MagickCore::ImageInfo* info = MagickCore::AcquireImageInfo();
    MagickCore::ExceptionInfo* exception = MagickCore::AcquireExceptionInfo();
    MagickCore::SetImageInfoBlob(info, bytes.data(), bytes.size());
    fileName.copy(info->filename, MaxTextExtent - 1);
    MagickCore::SetImageInfo(info, 0, exception);
    std::string format = info->magick;
    MagickCore::DestroyExceptionInfo(exception);
    MagickCore::DestroyImageInfo(info);
    return format;
}

// SVG is drawn by ImageMagick's own renderer: the SVG coder would first
// start an external converter program.
std::string readerFormatFor(const std::string& detected) { return detected == "SVG" ? "MSVG" : ""; }

// The renderer draws any file an SVG names. An SVG that arrives as image
// data (from a document, a clipboard, a download) could so copy any picture
// the user can read into a picture the user then shares; only pictures
// inside the document ("data:" addresses) and references within it ("#")
// are drawn. Every attribute named href counts, whatever its prefix, and
// so does any value that does not plainly begin with either form.
void refuseOutsideReferences(std::string_view svg) {
    auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    std::string text(svg.size(), '\0');
    std::transform(svg.begin(), svg.end(), text.begin(), lower);
    for (size_t at = text.find("href"); at != std::string::npos; at = text.find("href", at + 4)) {
        size_t p = at + 4;
        while (p < text.size() && isSpace(text[p]))
            ++p;
        if (p == text.size() || text[p] != '=')
            continue; // not an attribute
        ++p;
        while (p < text.size() && isSpace(text[p]))
            ++p;
        std::string_view value;
        if (p < text.size() && (text[p] == '"' || text[p] == '\'')) {
            size_t end = text.find(text[p], p + 1);
            value = std::string_view(text).substr(p + 1, end == std::string::npos ? std::string::npos : end - p - 1);
        }
        if (!value.starts_with('#') && !value.starts_with("data:"))
            throw Refusal{"An SVG given as image data may not name other files (" +
                          std::string(svg.substr(at, std::min<size_t>(p - at + value.size() + 1, 200))) + ")"};
    }
}

// The size a PNG's header claims. Where it is beyond the width or height
// limit, ImageMagick's PNG reader gives up at the header without a word.
std::optional<std::pair<int64_t, int64_t>> claimedPngSize(std::string_view head) {
    if (head.size() < 24 || !head.starts_with("\x89PNG\r\n\x1a\n") || head.substr(12, 4) != "IHDR")
        return std::nullopt;
    const auto big32 = [&](size_t at) {
        int64_t value = 0;
        for (size_t i = 0; i < 4; ++i)
            value = value << 8 | static_cast<unsigned char>(head[at + i]);
        return value;
    };
    return std::pair{big32(16), big32(20)};
}

// Refuses, with the limits as the reason, a picture whose measuring
// ImageMagick gave up on for its width or height.
void refuseUnmeasuredPicture(const MagickCore::ExceptionInfo* exception, std::string_view head) {
    if (const auto claimed = claimedPngSize(head))
        requirePictureSize(claimed->first, claimed->second, "Picture");
    const char* reason = exception->reason;
    if (exception->severity != MagickCore::UndefinedException && reason &&
        std::string_view(reason).find("width or height exceeds limit") != std::string_view::npos)
        refuseSizeBeyondLimits("Picture");
}

// The frames of the picture in `bytes` as its reader finds them without
// decoding their pixels, the first `scenes` of them (0: all); the error the
// reader recorded when there are none.
struct Pinged {
    MagickCore::Image* frames;
    MagickCore::ExceptionInfo* exception;
    Pinged(const std::string& readName, std::string_view bytes, size_t scenes)
        : exception(MagickCore::AcquireExceptionInfo()) {
        MagickCore::ImageInfo* info = MagickCore::CloneImageInfo(nullptr);
        readName.copy(info->filename, MaxTextExtent - 1);
        info->number_scenes = scenes;
        frames = MagickCore::PingBlob(info, bytes.data(), bytes.size(), exception);
        MagickCore::DestroyImageInfo(info);
    }
    ~Pinged() {
        if (frames)
            MagickCore::DestroyImageList(frames);
        MagickCore::DestroyExceptionInfo(exception);
    }
    Pinged(const Pinged&) = delete;
    Pinged& operator=(const Pinged&) = delete;
    size_t count() const { return frames ? MagickCore::GetImageListLength(frames) : 0; }
};

// Refuses, before any pixel is decoded, a picture with a frame larger than
// the server takes, as far as its reader can tell without decoding (where
// it cannot, the resource limits bound the work). The reader is asked for
// every frame (asked for the first alone, this ImageMagick's PNM reader
// leaks); the first counts, or all of them when all are to be decoded.
// `readName` is the format to read them in and the file they came from.
// The number of frames the reader found, for a file more than one when
// there are more than it may list.
size_t refuseOversizedFrames(const std::string& readName, std::string_view bytes, bool firstFrameOnly, bool file) {
    const Pinged pinged(readName, bytes, 0);
    size_t columns = 0, rows = 0, count = 0;
    for (const MagickCore::Image* frame = pinged.frames; frame; frame = frame->next, ++count)
        if ((count == 0 || !firstFrameOnly) && frame->columns * frame->rows > columns * rows) {
            columns = frame->columns;
            rows = frame->rows;
        }
    // Other errors are the decoder's to report.
    if (columns > 0 && rows > 0)
        requirePictureSize(static_cast<int64_t>(columns), static_cast<int64_t>(rows), "Picture");
    else
        refuseUnmeasuredPicture(pinged.exception, bytes);
    // (A reader gives up on a file of more frames than it may list.)
    return count == 0 && file ? Pinged(readName, bytes, 2).count() : count;
}

// What Magick++ does when it reads image bytes, without first copying them
// into a blob of its own: a 24-megapixel BMP is 72 MB. The first frame, or
// all of them when `allFrames`.
void readBytes(Magick::Image& image, std::string_view bytes, bool allFrames) {
    MagickCore::ExceptionInfo* exception = MagickCore::AcquireExceptionInfo();
    MagickCore::Image* decoded = MagickCore::BlobToImage(image.imageInfo(), bytes.data(), bytes.size(), exception);
    if (decoded && decoded->next && !allFrames) {
        MagickCore::Image* rest = decoded->next;
        decoded->next = nullptr;
        rest->previous = nullptr;
        MagickCore::DestroyImageList(rest);
    }
    image.replaceImage(decoded);
    if (!decoded && exception->severity == MagickCore::UndefinedException) {
        MagickCore::DestroyExceptionInfo(exception);
        if (!image.quiet())
            Magick::throwExceptionExplicit(MagickCore::ImageWarning, "No image was loaded.");
        return;
    }
    // Destroys the record itself when it throws.
    Magick::throwException(exception, image.quiet());
    MagickCore::DestroyExceptionInfo(exception);
}

// Whether PNG or BMP bytes state a size in their header that the server
// takes: their readers decode that size, so asking the reader (a partial
// decoding, a good share of the work on a small picture) can tell nothing
// more. False for other bytes and for sizes the reader is to be asked about.
bool headerSizeIsWithinLimits(std::string_view bytes) {
    const auto byte = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])); };
    const auto big32 = [&](size_t i) { return byte(i) << 24 | byte(i + 1) << 16 | byte(i + 2) << 8 | byte(i + 3); };
    if (bytes.size() >= 24 && bytes.starts_with(std::string_view("\x89PNG\r\n\x1a\n", 8)) &&
        bytes.substr(12, 4) == "IHDR")
        return isPictureSizeWithinLimits(big32(16), big32(20));
    if (bytes.size() >= 26 && bytes.starts_with("BM")) {
        const uint32_t headerSize = little32(bytes, 14);
        if (headerSize == 40 || headerSize == 108 || headerSize == 124) {
            const int64_t height = static_cast<int32_t>(little32(bytes, 22)); // negative: rows from the top
            return isPictureSizeWithinLimits(static_cast<int32_t>(little32(bytes, 18)), height < 0 ? -height : height);
        }
    }
    return false;
}

// Called from the handler of a decoding warning.
void handleWarning(const Magick::Warning& warning, Warnings warnings) {
    if (warnings == Warnings::AreErrors)
        throw;
    std::cerr << warning.what() << std::endl;
}

// The format WriteImage would choose for the path: the extension when it
// names a known format, else the picture's own.
std::string formatForPath(const std::filesystem::path& path, const Magick::Image& image) {
    std::string extension = path.extension().string();
    if (extension.size() > 1) {
        std::string name = upper(extension.substr(1));
        MagickCore::ExceptionInfo* exception = MagickCore::AcquireExceptionInfo();
        const MagickCore::MagickInfo* info = MagickCore::GetMagickInfo(name.c_str(), exception);
        MagickCore::DestroyExceptionInfo(exception);
        if (info)
            return name;
    }
    return image.magick();
}

} // namespace

void refusePathSyntax(std::string_view path) {
    auto refuse = [&](const char* why) {
        throw Refusal{"Not a plain file name (" + std::string(why) + "): " + std::string(path)};
    };
    if (path.empty())
        refuse("empty");
    if (path.size() >= MaxTextExtent)
        refuse("longer than ImageMagick keeps"); // it would cut the name and open another file
    if (path.find('\0') != std::string_view::npos)
        refuse("zero byte");
    if (path == "-")
        refuse("standard input or output");
    if (path.front() == '@')
        refuse("list of files");
    if (path.front() == '|')
        refuse("command");
    if (path.find(':') != std::string_view::npos)
        refuse("format prefix");
    if (path.back() == ']')
        refuse("frame or size suffix");
}

void refuseSpecialFile(std::string_view path) {
    if (platform::isSpecialFile(std::string(path)))
        throw Refusal{std::string(platform::kNotRegularFile) + ": " + std::string(path)};
}

size_t qualityValue(int32_t quality) { return quality < 0 ? 0 : static_cast<size_t>(quality); }

namespace {

// The file a caller names, as the server opens it.
std::string readablePath(std::string_view path) {
    refusePathSyntax(path);
    return inServerFolder(path);
}

// The reading rule on a picture read from a file: a layered PSD flattened,
// any other picture of several frames (`frames`, as its reader counted
// them) left with its first, each saying so.
void applyFrameRule(Magick::Image& image, size_t frames) {
    MagickCore::Image* list = image.image();
    if (list && list->next) {
        std::cout << "Flattening image ..." << std::endl;
        MagickCore::ExceptionInfo* exception = MagickCore::AcquireExceptionInfo();
        MagickCore::Image* flattened = MagickCore::MergeImageLayers(list, MagickCore::FlattenLayer, exception);
        if (flattened) {
            image.replaceImage(flattened);
        } else {
            MagickCore::Image* rest = list->next;
            list->next = nullptr;
            rest->previous = nullptr;
            MagickCore::DestroyImageList(rest);
        }
        // Destroys the record itself when it throws.
        Magick::throwException(exception, image.quiet());
        MagickCore::DestroyExceptionInfo(exception);
    } else if (frames > 1) {
        std::cout << "Destroying excess image frames! ..." << std::endl;
    }
}

// Picture bytes decoded as the server decodes them: the first frame (a
// file's layers, too, when it is a layered PSD to be flattened), its pixels
// or (`ping`) its attributes alone. `fileName` is the file the bytes were
// read from, "" for image data; its extension names the formats that carry
// no signature.
Magick::Image decodeBytes(std::string_view bytes, const std::string& fileName, Warnings warnings,
                          std::string_view formatHint, bool ping) {
    const bool file = !fileName.empty();
    std::string format(formatHint);
    std::string detected(formatHint);
    size_t frames = 1;
    // Bytes the server encoded itself hold a picture it has already taken;
    // a PNG or BMP whose header says it is one the server takes is neither an
    // SVG nor larger, and holds one frame.
    if (formatHint.empty() && !bytes.empty() && !headerSizeIsWithinLimits(bytes)) {
        detected = detectFormat(bytes, fileName);
        if (detected == "SVG" && !file)
            refuseOutsideReferences(bytes);
        format = readerFormatFor(detected);
        // (Measuring the attributes alone decodes no pixels.)
        if (!ping)
            frames = refuseOversizedFrames((format.empty() ? "" : format + ":") + fileName, bytes,
                                           !(file && detected == "PSD"), file);
    }
    const bool layers = file && !ping && detected == "PSD";
    Magick::Image image;
    // (The PCD reader takes the range as the resolution, the first a
    // sixteenth of the picture; without one it reads the picture whole.)
    if (detected != "PCD" && detected != "PCDS" && !layers)
        image.subRange(1);
    if (!format.empty())
        image.magick(format);
    if (file)
        image.fileName(fileName);
    image.imageInfo()->ping = ping ? MagickCore::MagickTrue : MagickCore::MagickFalse;
    watchForStop(image);
    std::optional<CallersFileRead> callersFile;
    if (file)
        callersFile.emplace();
    try {
        readBytes(image, bytes, layers);
    } catch (const Magick::Warning& warning) {
        // A decoding its caller stopped is no warning to tell of.
        stopIfRequested();
        handleWarning(warning, warnings);
    }
    // A decoding stopped part-way leaves part of a picture.
    stopIfRequested();
    image.imageInfo()->ping = MagickCore::MagickFalse;
    if (file && !ping)
        applyFrameRule(image, frames);
    return image;
}

} // namespace

Magick::Image decodeImageBlob(std::string_view data, int32_t length, Warnings warnings, std::string_view formatHint) {
    if (length < 0 || static_cast<uint64_t>(length) > data.size())
        throw Refusal{"Image length " + std::to_string(length) + " does not fit the " + std::to_string(data.size()) +
                      " bytes of image data"};
    if (formatHint.empty())
        requirePictureBytes(static_cast<size_t>(length), "Image data");
    Magick::Image image = decodeBytes(data.substr(0, static_cast<size_t>(length)), {}, warnings, formatHint, false);
    // No method reads its image data again once it is decoded: bytes the
    // caller handed over (a camera's photo, 10 MB and more) go now rather
    // than stay through the work and the encoding.
    platform::AutomationHandedOverTexts::letGo(data);
    return image;
}

Magick::Image readImageFile(std::string_view path, Warnings warnings) {
    const std::string file = readablePath(path);
    return decodeBytes(fileBytes(file, stopIfRequested), file, warnings, {}, false);
}

Magick::Image pingImageFile(std::string_view path) {
    const std::string file = readablePath(path);
    return decodeBytes(fileBytes(file, stopIfRequested), file, Warnings::AreErrors, {}, true);
}

Magick::Image readHiddenPicture(std::string_view carrierPath, size_t width, size_t height) {
    const std::string file = readablePath(carrierPath);
    const std::string bytes = fileBytes(file, stopIfRequested);
    // ImageMagick's steganography reader reads its carrier by name: the
    // reader of the carrier's format, named with it (so that nothing opens
    // the file to learn it), decodes these bytes instead.
    const std::string detected = detectFormat(bytes, file);
    const std::string reader = readerFormatFor(detected).empty() ? detected : readerFormatFor(detected);
    const FileAlreadyRead alreadyRead(file, bytes);
    Magick::Image image;
    image.size(Magick::Geometry(width, height, 0, 0));
    watchForStop(image);
    image.read("stegano:" + (reader.empty() ? "" : reader + ":") + file); // warnings are errors here
    stopIfRequested();
    // The reader names the picture STEGANO, which nothing writes: it takes
    // the carrier's format.
    if (image.isValid())
        image.magick(decodeBytes(bytes, file, Warnings::AreErrors, {}, true).magick());
    return image;
}

Magick::Color colorArgument(std::string_view text) { return Magick::Color(std::string(text)); }

void requireValid(const Magick::Image& image) {
    if (!image.isValid() || image.columns() == 0 || image.rows() == 0)
        throw Refusal{std::string(kBadImage)};
}

void forceTrueColor(Magick::Image& image) {
    // Between the steps of every method: a call stopped there ends there.
    stopIfRequested();
    image.classType(MagickCore::DirectClass);
    greyToSrgb(image);
    image.type(MagickCore::TrueColorType);
    if (image.colorSpace() != MagickCore::sRGBColorspace)
        image.colorSpace(MagickCore::sRGBColorspace);
}

EncodedImage::EncodedImage(Magick::Blob blob) {
    auto kept = std::make_shared<const Magick::Blob>(std::move(blob));
    bytes_ = std::string_view(static_cast<const char*>(kept->data()), kept->length());
    keeper_ = std::move(kept);
}

EncodedImage::EncodedImage(std::string bytes) {
    auto kept = std::make_shared<const std::string>(std::move(bytes));
    bytes_ = *kept;
    keeper_ = std::move(kept);
}

std::optional<EncodedImage> mappedFile(int descriptor) {
    struct stat status {};
    if (fstat(descriptor, &status) != 0 || status.st_size <= 0)
        return std::nullopt;
    const size_t size = static_cast<size_t>(status.st_size);
    void* pages = mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, descriptor, 0);
    if (pages == MAP_FAILED)
        return std::nullopt;
    std::shared_ptr<const void> keeper(pages, [size](const void* mapped) { munmap(const_cast<void*>(mapped), size); });
    return EncodedImage(std::move(keeper), std::string_view(static_cast<const char*>(pages), size));
}

namespace {

// A picture of more pixel memory than this (ImageMagick's pixels take 8
// bytes each) that is encoded for good goes through a temporary file, and
// ImageMagick's writers write it into a stream of the server's own rather
// than into their in-memory blob (writtenByImageMagick).
constexpr size_t kLeastPixelBytesThroughFile = size_t{32} << 20;

// The formats whose writers write the same bytes into a file as into memory
// (none names the file in them), and the server's own encoders. TIFF's
// writer leaves in memory whatever the buffer held in the bytes no part of
// the file holds, and in a file zeros.
bool writesAlikeIntoFile(std::string_view format) {
    for (std::string_view alike : {"PNG", "BMP", "BMP3", "JPEG", "TIFF", "GIF", "PPM", "PGM", "PBM", "TGA", "PCX"})
        if (format == alike)
            return true;
    return false;
}

// One of ImageMagick's temporary files (in the server's private folder),
// open for reading and writing, removed when done.
class TemporaryFile {
public:
    TemporaryFile() : descriptor_(MagickCore::AcquireUniqueFileResource(path_)) {}
    ~TemporaryFile() {
        if (descriptor_ >= 0) {
            close(descriptor_);
            MagickCore::RelinquishUniqueFileResource(path_);
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    int descriptor() const { return descriptor_; }

private:
    char path_[MaxTextExtent] = {};
    int descriptor_;
};

// After a write that failed, the picture in a copy (its pixels shared) that
// no longer carries the failure: the failed write leaves its error with the
// picture and with the picture's stream, and every later writing of it, the
// encoding in memory too, would fail on them or come out empty.
void forgetFailedWrite(Magick::Image& image) {
    MagickCore::ExceptionInfo* exception = MagickCore::AcquireExceptionInfo();
    MagickCore::Image* fresh = MagickCore::CloneImage(image.constImage(), 0, 0, MagickCore::MagickTrue, exception);
    MagickCore::DestroyExceptionInfo(exception);
    if (!fresh)
        throw std::bad_alloc();
    MagickCore::ClearMagickException(&fresh->exception);
    image.replaceImage(fresh);
}

// ImageMagick's writer of the picture's format into `stream`, as it writes
// a file. False where it failed or warned, with why in `exception`.
bool writeIntoStream(Magick::Image& image, FILE* stream, MagickCore::ExceptionInfo* exception) {
    image.modifyImage();
    MagickCore::Image* picture = image.image();
    MagickCore::ImageInfo* settings = MagickCore::CloneImageInfo(image.constImageInfo());
    MagickCore::SetImageInfo(settings, 1, exception);
    if (*settings->magick != '\0')
        MagickCore::CopyMagickString(picture->magick, settings->magick, MaxTextExtent);
    MagickCore::CopyMagickString(settings->magick, picture->magick, MaxTextExtent);
    MagickCore::SetImageInfoFile(settings, stream);
    *picture->filename = '\0';
    const bool written =
        MagickCore::WriteImages(settings, picture, picture->filename, exception) != MagickCore::MagickFalse &&
        exception->severity == MagickCore::UndefinedException;
    MagickCore::DestroyImageInfo(settings);
    return written;
}

// The library's record of what went wrong in a writing.
struct WritingException {
    MagickCore::ExceptionInfo* info = MagickCore::AcquireExceptionInfo();
    WritingException() = default;
    WritingException(const WritingException&) = delete;
    WritingException& operator=(const WritingException&) = delete;
    ~WritingException() {
        if (info)
            MagickCore::DestroyExceptionInfo(info);
    }
};

// ImageMagick's writer into the open file, as it writes into memory, through
// a stream that writes a megabyte at a time (ImageMagick's own writes are a
// few kilobytes, each a system call and an update of the file's times).
// False where it could not; the picture is then left to be written again.
bool writeWithImageMagick(Magick::Image& image, int descriptor) {
    FileStream stream(descriptor);
    if (!stream.file())
        return false;
    // (A warning, too, is left to the in-memory encoding to report.)
    WritingException exception;
    const bool written = writeIntoStream(image, stream.file(), exception.info);
    if (stream.close() && written)
        return true;
    forgetFailedWrite(image);
    return false;
}

// The prepared picture encoded into the open, empty file as it is made, by
// the server's own encoders or by ImageMagick's writer as it writes a file.
// False where the file could not be written or the writer failed or
// warned: the picture is then left to be encoded again, in memory, which
// reports what went wrong.
bool encodedIntoFile(Magick::Image& image, int descriptor) {
    FileSink sink(descriptor);
    try {
        if (!encodePng(image, sink) && !encodeBmp(image, sink) && !writeWithImageMagick(image, descriptor))
            return false;
        sink.flush();
    } catch (const std::exception&) { // the library's errors are the in-memory encoding's to report
        return false;
    }
    return true;
}

// A large picture encoded into a temporary file, as ImageMagick's writers
// write files, and let go before the file is read: the picture and its
// encoding are never held in memory together. None, with the picture as
// it was, where the file cannot be written.
std::optional<EncodedImage> encodedThroughFile(Magick::Image& image) {
    if (image.columns() * image.rows() * sizeof(MagickCore::PixelPacket) < kLeastPixelBytesThroughFile ||
        !writesAlikeIntoFile(image.magick()))
        return std::nullopt;
    TemporaryFile file;
    if (file.descriptor() < 0 || !encodedIntoFile(image, file.descriptor()))
        return std::nullopt;
    image = Magick::Image();
    // (The mapping outlives the file, which is removed when the method ends.)
    std::optional<EncodedImage> encoded = mappedFile(file.descriptor());
    if (!encoded)
        throw Refusal{"Unable to read back the encoded picture"};
    return encoded;
}

// ImageMagick's PCD writer scales the picture, turned to landscape, to fit
// 768x512 and drops a pixel from each odd side, which leaves nothing of a
// side under 2 pixels ("negative or zero image size"): such a picture is
// refused. It writes a portrait picture through a turned copy whose bytes
// reach a file but never the picture's own encoding, which came out empty:
// that one is written into a temporary file, as it is into a file.
std::optional<EncodedImage> encodedAsPcd(Magick::Image& image) {
    if (image.magick() != "PCD" && image.magick() != "PCDS")
        return std::nullopt;
    MagickCore::RectangleInfo tile{std::max(image.columns(), image.rows()), std::min(image.columns(), image.rows()), 0,
                                   0};
    MagickCore::ParseMetaGeometry("768x512>", &tile.x, &tile.y, &tile.width, &tile.height);
    if (tile.width < 2 || tile.height < 2)
        throw Refusal{"A " + std::to_string(image.columns()) + "x" + std::to_string(image.rows()) +
                      " picture is too thin for PCD: fitted into 768x512 it must keep 2 pixels a side"};
    if (image.columns() >= image.rows())
        return std::nullopt;
    // (Its encoding in memory would come out empty: a failure here is the
    // encoding's.)
    TemporaryFile file;
    if (file.descriptor() < 0 || !writeWithImageMagick(image, file.descriptor()))
        throw Refusal{"Unable to write a PCD picture: its temporary file could not be written"};
    return mappedFile(file.descriptor());
}

// Refuses what can never be image bytes. An MPC picture is two files, its
// header and its pixels' cache file: as image data it was its header alone,
// the pixels left behind in a temporary file.
void refuseFormatAsImageData(std::string_view format) {
    if (format == "MPC")
        throw Refusal{"An MPC picture is two files (its header and its pixels) and cannot be given as image data: "
                      "write it to a file, or ask for another format"};
}

// The picture made ready for its encoder; and its encoding where its
// format's writer needs a way of its own (PCD, the writer faults).
std::optional<EncodedImage> prepareOrEncodeAroundFaults(Magick::Image& image) {
    stopIfRequested();
    // A picture drawn from an SVG that keeps its format goes out as PNG.
    if (isDrawingFormat(image.magick()))
        image.magick("PNG");
    refuseFormatAsImageData(image.magick());
    prepareForEncoding(image);
    if (std::optional<EncodedImage> encoded = encodedAsPcd(image))
        return encoded;
    return encodedAroundWriterFaults(image);
}

// The prepared picture encoded in memory, by the server's own encoders or
// ImageMagick's writer.
EncodedImage encodedInMemory(Magick::Image& image) {
    TextSink sink;
    if (encodePng(image, sink) || encodeBmp(image, sink))
        return EncodedImage(std::move(sink.bytes));
    EncodedImage encoded = writtenByImageMagick(image);
    if (encoded.bytes().empty())
        throw Refusal{"ImageMagick wrote nothing for this " + std::to_string(image.columns()) + "x" +
                      std::to_string(image.rows()) + " picture in " + image.magick()};
    return encoded;
}

EncodedImage encode(Magick::Image& image, bool forGood) {
    if (std::optional<EncodedImage> encoded = prepareOrEncodeAroundFaults(image))
        return std::move(*encoded);
    if (forGood)
        if (std::optional<EncodedImage> encoded = encodedThroughFile(image))
            return std::move(*encoded);
    return encodedInMemory(image);
}

} // namespace

EncodedImage writtenByImageMagick(Magick::Image& image) {
    if (image.columns() * image.rows() * sizeof(MagickCore::PixelPacket) < kLeastPixelBytesThroughFile) {
        Magick::Blob blob;
        image.write(&blob);
        return EncodedImage(std::move(blob));
    }
    MemoryStream stream;
    if (!stream.file())
        throw std::bad_alloc();
    WritingException exception;
    writeIntoStream(image, stream.file(), exception.info);
    std::optional<std::string> bytes = stream.close();
    // (Throws as Magick++'s own writing would, and destroys the record then.)
    MagickCore::ExceptionInfo* record = std::exchange(exception.info, nullptr);
    Magick::throwException(record, image.quiet());
    MagickCore::DestroyExceptionInfo(record);
    if (!bytes)
        throw std::bad_alloc();
    return EncodedImage(std::move(*bytes));
}

bool isDrawingFormat(std::string_view format) {
    return format == "SVG" || format == "SVGZ" || format == "MSVG" || format == "MVG";
}

void refuseDrawingFormat(std::string_view format) {
    if (isDrawingFormat(format))
        throw Refusal{"Pictures cannot be written as " + std::string(format) +
                      ": ImageMagick draws such drawings into pixels but writes none"};
}

void prepareForEncoding(Magick::Image& image) {
    image.repage();
    setFormat(image, image.magick());
    reduceColoursForGif(image);
}

EncodedImage encodeImageBlob(Magick::Image& image) { return encode(image, false); }

EncodedImage encodeImageBlob(Magick::Image&& image) {
    EncodedImage encoded = encode(image, true);
    image = Magick::Image();
    return encoded;
}

namespace {

// Written between two looks at the caller's cancel flag: a few milliseconds.
constexpr size_t kWrittenAtOnce = size_t{4} << 20;

Refusal unwritten(const std::filesystem::path& target, const platform::AtomicFileWriter& file) {
    return Refusal{"Unable to write " + target.string() + ": " + file.error()};
}

// The formats whose writers write a file as they encode it: those that
// write the same bytes into a file as into memory (TIF and JPG are TIFF's
// and JPEG's names by the extension), and PSD and JPEG 2000, which name no
// file in their bytes either and write one file. (Others write several
// files, or name the file in it, and go through memory.)
bool writesStraightIntoFile(std::string_view format) {
    for (std::string_view straight : {"TIF", "JPG", "PSD", "JP2"})
        if (format == straight)
            return true;
    return writesAlikeIntoFile(format);
}

// Bytes made in memory go into the writer's file a piece at a time, while
// the caller still wants them: a photo's take a while to write out.
void writeInPieces(platform::AtomicFileWriter& file, std::string_view bytes, const std::filesystem::path& target) {
    for (std::string_view rest = bytes; !rest.empty();) {
        stopIfRequested();
        const std::string_view piece = rest.substr(0, kWrittenAtOnce);
        if (!file.write(piece))
            throw unwritten(target, file);
        rest.remove_prefix(piece.size());
    }
}

bool isEmptyFile(int descriptor) {
    struct stat status {};
    return fstat(descriptor, &status) != 0 || status.st_size == 0;
}

// The picture encoded into the writer's new file, open as `descriptor`:
// as it is encoded where its format's writer writes a file so, so that the
// picture and its encoding are never held in memory together (as
// ImageMagick's own command writes a file); else, or where that failed, in
// memory (which reports why it failed), the bytes then written.
void encodeIntoNewFile(Magick::Image& image, int descriptor, platform::AtomicFileWriter& file,
                       const std::filesystem::path& target) {
    if (std::optional<EncodedImage> encoded = prepareOrEncodeAroundFaults(image)) {
        writeInPieces(file, encoded->bytes(), target);
        return;
    }
    if (writesStraightIntoFile(image.magick())) {
        if (encodedIntoFile(image, descriptor) && !isEmptyFile(descriptor))
            return;
        stopIfRequested();
        if (ftruncate(descriptor, 0) != 0 || lseek(descriptor, 0, SEEK_SET) != 0)
            throw Refusal{"Unable to write " + target.string() + ": " + std::strerror(errno)};
    }
    writeInPieces(file, encodedInMemory(image).bytes(), target);
}

// The files ImageMagick wrote for a picture in the private temporary
// folder, removed with the folder's name it reserved.
class ScratchFiles {
public:
    ScratchFiles() : descriptor_(MagickCore::AcquireUniqueFileResource(name_)) {}
    ~ScratchFiles() {
        for (const std::filesystem::path& file : made_)
            ::unlink(file.c_str());
        if (descriptor_ >= 0) {
            ::close(descriptor_);
            MagickCore::RelinquishUniqueFileResource(name_);
        }
    }
    ScratchFiles(const ScratchFiles&) = delete;
    ScratchFiles& operator=(const ScratchFiles&) = delete;

    bool reserved() const { return descriptor_ >= 0; }
    // The reserved name with the extension, a file that goes with the others.
    std::filesystem::path named(const std::string& extension) {
        return made_.emplace_back(std::string(name_) + extension);
    }

private:
    char name_[MaxTextExtent] = {};
    int descriptor_;
    std::vector<std::filesystem::path> made_;
};

// ImageMagick writes an MPC picture by name as two files, its header and,
// beside it, its pixels' ".cache" file (which the header does not name):
// they are written in the private temporary folder and then each goes over
// its target through the atomic writer, a piece at a time, the header last,
// so neither target is ever opened and each is the old file or the whole
// new one.
void writeMpcFiles(Magick::Image& image, const std::filesystem::path& target) {
    const std::filesystem::path pixels = std::filesystem::path(target).replace_extension(".cache");
    refuseSpecialFile(pixels.string());
    stopIfRequested();
    // The writers first: a target they refuse costs no writing.
    const std::pair<std::filesystem::path, std::string> targets[] = {{pixels, ".cache"}, {target, ".mpc"}};
    std::vector<std::unique_ptr<platform::AtomicFileWriter>> files;
    for (const auto& [to, extension] : targets)
        if (!files.emplace_back(std::make_unique<platform::AtomicFileWriter>(to))->error().empty())
            throw unwritten(to, *files.back());
    ScratchFiles scratch;
    if (!scratch.reserved())
        throw Refusal{"Unable to write " + target.string() + ": no temporary file for its pixels"};
    std::vector<std::filesystem::path> made;
    for (const auto& [to, extension] : targets)
        made.push_back(scratch.named(extension));
    image.repage();
    image.write(made.back().string());
    stopIfRequested();
    std::string piece(kWrittenAtOnce, '\0');
    for (size_t k = 0; k < files.size(); ++k) {
        std::ifstream in(made[k], std::ios::binary);
        if (!in)
            throw Refusal{"Unable to read back the written picture: " + made[k].string()};
        while (in.read(piece.data(), static_cast<std::streamsize>(piece.size())) || in.gcount() > 0) {
            stopIfRequested();
            if (!files[k]->write(std::string_view(piece.data(), static_cast<size_t>(in.gcount()))))
                throw unwritten(targets[k].first, *files[k]);
        }
    }
    stopIfRequested();
    for (size_t k = 0; k < files.size(); ++k)
        if (!files[k]->commit())
            throw unwritten(targets[k].first, *files[k]);
}

} // namespace

void writeImageFile(Magick::Image& image, std::string_view path, const WriteCheck& check) {
    refusePathSyntax(path);
    const std::filesystem::path target{inServerFolder(path)};
    refuseSpecialFile(target.string());
    std::string format = formatForPath(target, image);
    if (format == "MPC") {
        if (check)
            throw Refusal{"An MPC file cannot be checked before it is written: " + target.string()};
        writeMpcFiles(image, target);
        return;
    }
    refuseDrawingFormat(format);
    image.magick(format);
    // The writer first: a target it refuses costs no encoding.
    platform::AtomicFileWriter file(target);
    if (!file.error().empty())
        throw unwritten(target, file);
    // The encoders write into the file the writer holds open, never into
    // one opened again by its name, which another program could have put
    // in its place meanwhile.
    encodeIntoNewFile(image, file.descriptor(), file, target);
    // An encoding stopped part-way does not replace the target.
    stopIfRequested();
    if (check) {
        const std::optional<EncodedImage> encoded = mappedFile(file.descriptor());
        if (!encoded)
            throw Refusal{"Unable to read back the encoded picture: " + target.string()};
        check(encoded->bytes());
    }
    stopIfRequested();
    if (!file.commit())
        throw unwritten(target, file);
}

} // namespace lumexa
