#include "imageserver/ReaderGuard.h"

#include "imageserver/DrawingWork.h"
#include "imageserver/FileBytes.h"
#include "imageserver/MetadataScan.h"
#include "imageserver/MethodFrame.h"
#include "imageserver/SvgScan.h"

#include <Magick++.h>
#include <cctype>
#include <map>
#include <optional>

namespace lumexa {

namespace {

// The library's own readers, by format name in capitals.
std::map<std::string, MagickCore::DecodeImageHandler*, std::less<>>& libraryReaders() {
    static std::map<std::string, MagickCore::DecodeImageHandler*, std::less<>> readers;
    return readers;
}

std::filesystem::path& privateFolderPath() {
    static std::filesystem::path folder;
    return folder;
}

std::string capitals(std::string_view name) {
    std::string out(name);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

MagickCore::Image* libraryRead(const std::string& format, const MagickCore::ImageInfo* settings,
                               MagickCore::ExceptionInfo* exception) {
    const auto found = libraryReaders().find(format);
    return found == libraryReaders().end() ? nullptr : found->second(settings, exception);
}

MagickCore::Image* refuseRead(const std::string& why, const char* name, MagickCore::ExceptionInfo* exception,
                              MagickCore::ExceptionType severity = MagickCore::CorruptImageError) {
    MagickCore::ThrowMagickException(exception, GetMagickModule(), severity, why.c_str(), "`%s'", name);
    return nullptr;
}

// An SVG being read on this thread, innermost first.
struct SvgRead {
    // Whether its drawing may read pictures by name: an SVG file's may, one
    // that came as image data (or inside one) may not.
    bool namesAllowed;
    // Whether the renderer has yet to read its drawing back.
    bool drawingPending = true;
    SvgRead* outer;
};

// What this thread reads.
struct ThreadReading {
    SvgRead* svg = nullptr;
    bool callersFile = false;
    const FileAlreadyRead* alreadyRead = nullptr;
};
thread_local ThreadReading reading;

// One of the library's own temporary files: image data the library writes
// out for a reader that cannot read from memory, or the SVG renderer's
// drawing.
bool isLibraryFile(const char* filename) {
    const std::filesystem::path path(filename);
    return !privateFolderPath().empty() && path.parent_path() == privateFolderPath() &&
           path.filename().string().starts_with("magick-");
}

bool isSvg(std::string_view format) { return format == "SVG" || format == "MSVG"; }

const FileAlreadyRead* alreadyRead(const char* filename) {
    for (const FileAlreadyRead* read = reading.alreadyRead; read; read = read->outer)
        if (read->path == filename)
            return read;
    return nullptr;
}

// Why the reader of `format` may not decode the bytes. The SVG reader
// would read a compressed file through its decompressor: such a file
// cannot be measured here, and is not read.
std::optional<std::string> refusalOf(std::string_view format, std::string_view bytes) {
    if (isSvg(format)) {
        if (bytes.starts_with("\x1f\x8b") || bytes.starts_with("BZh"))
            return "An SVG file compressed with gzip or bzip2 is not read";
        return svgBomb(bytes);
    }
    if (format == "MVG")
        return costlyDrawing(bytes);
    return metadataBomb(format, bytes);
}

// Frames read from memory that is about to be freed hold no pointer into
// it, as ImageMagick's own reading from memory leaves its pictures.
void letGoOfBytes(MagickCore::Image* frames) {
    if (!frames)
        return;
    MagickCore::ImageInfo* settings = MagickCore::AcquireImageInfo();
    MagickCore::Image* empty = MagickCore::AcquireImage(settings);
    for (MagickCore::Image* frame = frames; frame; frame = frame->next)
        MagickCore::DuplicateBlob(frame, empty);
    MagickCore::DestroyImage(empty);
    MagickCore::DestroyImageInfo(settings);
}

// The reader of `format` on the bytes `settings` names: image data as it
// is, a file read into memory first. Checked first; refused with why.
MagickCore::Image* checkedRead(const std::string& format, const MagickCore::ImageInfo* settings,
                               MagickCore::ExceptionInfo* exception) {
    const bool fromMemory = settings->blob != nullptr;
    if (!fromMemory && settings->file) {
        // (ImageMagick hands a reader a stream of its own only for input
        // that is no file, which the server never names.)
        return refuseRead("A picture open as a stream cannot be checked before it is read", settings->filename,
                          exception);
    }
    std::string read;
    std::string_view bytes;
    if (fromMemory) {
        bytes = std::string_view(static_cast<const char*>(settings->blob), settings->length);
    } else if (const FileAlreadyRead* already = alreadyRead(settings->filename)) {
        bytes = already->bytes;
    } else {
        try {
            read = fileBytes(settings->filename);
        } catch (const Refusal& refusal) {
            return refuseRead(refusal.detail, settings->filename, exception);
        } catch (const std::exception& error) {
            return refuseRead(error.what(), settings->filename, exception, MagickCore::FileOpenError);
        }
        bytes = read;
    }
    try {
        if (const std::optional<std::string> refusal = refusalOf(format, bytes))
            return refuseRead(*refusal, "", exception);
    } catch (const std::exception& error) {
        return refuseRead(error.what(), "", exception, MagickCore::ResourceLimitError);
    }
    SvgRead svg{reading.svg ? reading.svg->namesAllowed && !fromMemory && !isLibraryFile(settings->filename)
                            : reading.callersFile,
                true, reading.svg};
    // (The reading of an SVG ends on any way out.)
    struct SvgScope {
        SvgRead* read;
        explicit SvgScope(SvgRead* svgRead) : read(svgRead) {
            if (read)
                reading.svg = read;
        }
        ~SvgScope() {
            if (read)
                reading.svg = read->outer;
        }
    } scope(isSvg(format) ? &svg : nullptr);
    if (fromMemory)
        return libraryRead(format, settings, exception);
    MagickCore::ImageInfo* fromBytes = MagickCore::CloneImageInfo(settings);
    MagickCore::SetImageInfoBlob(fromBytes, bytes.data(), bytes.size());
    MagickCore::Image* frames = libraryRead(format, fromBytes, exception);
    MagickCore::DestroyImageInfo(fromBytes);
    letGoOfBytes(frames);
    return frames;
}

// The reader that runs: the MVG reader only on the SVG renderer's own
// drawing; while an SVG given as image data is drawn, any other reader on
// memory or the library's own files only.
MagickCore::Image* guardedRead(const MagickCore::ImageInfo* settings, MagickCore::ExceptionInfo* exception) {
    const std::string format = capitals(settings->magick);
    const bool namedFile = !settings->blob && !isLibraryFile(settings->filename);
    if (format == "MVG") {
        if (!reading.svg || !reading.svg->drawingPending || settings->blob || namedFile)
            return refuseRead("MVG drawings are not read", settings->filename, exception);
        reading.svg->drawingPending = false;
    } else if (reading.svg && !reading.svg->namesAllowed && namedFile) {
        return refuseRead("An SVG given as image data may not name other files", settings->filename, exception);
    }
    // Readers that take no bytes of their own: XC makes a picture of one
    // colour, INLINE and DATA decode the picture their name holds, STEGANO
    // reads its carrier through the reader of the carrier's format.
    if (format == "XC" || format == "INLINE" || format == "DATA" || format == "STEGANO")
        return libraryRead(format, settings, exception);
    return checkedRead(format, settings, exception);
}

} // namespace

CallersFileRead::CallersFileRead() : outer_(reading.callersFile) { reading.callersFile = true; }

CallersFileRead::~CallersFileRead() { reading.callersFile = outer_; }

FileAlreadyRead::FileAlreadyRead(std::string path, std::string_view bytes)
    : path(std::move(path)), bytes(bytes), outer(reading.alreadyRead) {
    reading.alreadyRead = this;
}

FileAlreadyRead::~FileAlreadyRead() { reading.alreadyRead = outer; }

void guardReaders(std::span<const char* const> coders, const std::filesystem::path& privateFolder) {
    privateFolderPath() = privateFolder;
    MagickCore::ExceptionInfo* exception = MagickCore::AcquireExceptionInfo();
    for (const char* coder : coders) {
        // The library's own record, which it reads the reader from at each read.
        auto* info = const_cast<MagickCore::MagickInfo*>(MagickCore::GetMagickInfo(coder, exception));
        if (!info || !info->decoder)
            continue;
        libraryReaders()[capitals(info->name)] = info->decoder;
        info->decoder = &guardedRead;
    }
    MagickCore::DestroyExceptionInfo(exception);
}

} // namespace lumexa
