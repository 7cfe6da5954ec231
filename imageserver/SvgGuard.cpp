#include "imageserver/SvgGuard.h"

#include "imageserver/DrawingWork.h"
#include "imageserver/ImageData.h"
#include "imageserver/SvgScan.h"
#include "platform/Files.h"

#include <Magick++.h>
#include <cctype>
#include <fcntl.h>
#include <map>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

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

MagickCore::Image* libraryRead(const MagickCore::ImageInfo* settings, MagickCore::ExceptionInfo* exception) {
    const auto found = libraryReaders().find(capitals(settings->magick));
    return found == libraryReaders().end() ? nullptr : found->second(settings, exception);
}

MagickCore::Image* refuseRead(const std::string& why, const char* name, MagickCore::ExceptionInfo* exception) {
    MagickCore::ThrowMagickException(exception, GetMagickModule(), MagickCore::CorruptImageError, why.c_str(),
                                     "`%s'", name);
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
thread_local SvgRead* currentSvgRead = nullptr;

// One of the library's own temporary files: image data the library writes
// out for a reader that cannot read from memory, or the SVG renderer's
// drawing.
bool isLibraryFile(const char* filename) {
    const std::filesystem::path path(filename);
    return !privateFolderPath().empty() && path.parent_path() == privateFolderPath() &&
           path.filename().string().starts_with("magick-");
}

// The SVG's text: the image data it is given, else its file (image data
// the library wrote out for it, or a file the caller named).
std::optional<EncodedImage> svgText(const MagickCore::ImageInfo* settings, std::string& why) {
    if (settings->blob && settings->length > 0)
        return EncodedImage(std::shared_ptr<const void>(),
                            std::string_view(static_cast<const char*>(settings->blob), settings->length));
    if (settings->file) {
        why = "An SVG open as a stream cannot be checked before it is read";
        return std::nullopt;
    }
    // Opened without waiting (a FIFO would hold the read for ever). A file
    // that cannot be opened is the reader's to report.
    const int descriptor = open(settings->filename, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return std::nullopt;
    struct stat status {};
    const bool regular = fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
    std::optional<EncodedImage> text = regular ? mappedFile(descriptor) : std::nullopt;
    close(descriptor);
    if (!regular)
        why = platform::kNotRegularFile;
    return text;
}

// Why the reader may not parse the SVG. The reader would read a compressed
// file through its decompressor: such a file cannot be measured here, and
// is not read.
std::optional<std::string> svgInputBomb(const MagickCore::ImageInfo* settings) {
    std::string why;
    const std::optional<EncodedImage> text = svgText(settings, why);
    if (!why.empty())
        return why;
    if (!text)
        return std::nullopt;
    const std::string_view bytes = text->bytes();
    if (bytes.starts_with("\x1f\x8b") || bytes.starts_with("BZh"))
        return "An SVG file compressed with gzip or bzip2 is not read";
    return svgBomb(bytes);
}

MagickCore::Image* checkedSvgRead(const MagickCore::ImageInfo* settings, MagickCore::ExceptionInfo* exception) {
    if (const std::optional<std::string> refusal = svgInputBomb(settings))
        return refuseRead(*refusal, "", exception);
    const bool imageData = settings->blob || isLibraryFile(settings->filename);
    SvgRead read{!imageData && (!currentSvgRead || currentSvgRead->namesAllowed), true, currentSvgRead};
    currentSvgRead = &read;
    // (Restored on any way out.)
    const std::unique_ptr<SvgRead, void (*)(SvgRead*)> restore(&read, [](SvgRead* done) { currentSvgRead = done->outer; });
    return libraryRead(settings, exception);
}

// The drawing an SVG's renderer reads back, and nothing else in MVG.
MagickCore::Image* checkedDrawing(const MagickCore::ImageInfo* settings, MagickCore::ExceptionInfo* exception) {
    if (!currentSvgRead || !currentSvgRead->drawingPending || settings->blob || settings->file ||
        !isLibraryFile(settings->filename))
        return refuseRead("MVG drawings are not read", settings->filename, exception);
    currentSvgRead->drawingPending = false;
    const int descriptor = open(settings->filename, O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    const std::optional<EncodedImage> drawing = descriptor >= 0 ? mappedFile(descriptor) : std::nullopt;
    if (descriptor >= 0)
        close(descriptor);
    if (drawing)
        if (const std::optional<std::string> refusal = costlyDrawing(drawing->bytes()))
            return refuseRead(*refusal, "", exception);
    return libraryRead(settings, exception);
}

// Any other reader: while an SVG given as image data is drawn, it reads
// only from memory or the library's own files.
MagickCore::Image* checkedNamedRead(const MagickCore::ImageInfo* settings, MagickCore::ExceptionInfo* exception) {
    if (currentSvgRead && !currentSvgRead->namesAllowed && !settings->blob && !isLibraryFile(settings->filename))
        return refuseRead("An SVG given as image data may not name other files", settings->filename, exception);
    return libraryRead(settings, exception);
}

} // namespace

void guardSvgReaders(std::span<const char* const> coders, const std::filesystem::path& privateFolder) {
    privateFolderPath() = privateFolder;
    MagickCore::ExceptionInfo* exception = MagickCore::AcquireExceptionInfo();
    for (const char* coder : coders) {
        // The library's own record, which it reads the reader from at each read.
        auto* info = const_cast<MagickCore::MagickInfo*>(MagickCore::GetMagickInfo(coder, exception));
        if (!info || !info->decoder)
            continue;
        const std::string name = capitals(info->name);
        libraryReaders()[name] = info->decoder;
        info->decoder = name == "SVG" || name == "MSVG" ? &checkedSvgRead
                        : name == "MVG"                 ? &checkedDrawing
                                                        : &checkedNamedRead;
    }
    MagickCore::DestroyExceptionInfo(exception);
}

} // namespace lumexa
