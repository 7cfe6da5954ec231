#include "imageserver/SvgGuard.h"

#include "imageserver/ImageData.h"
#include "imageserver/SvgScan.h"
#include "platform/Files.h"

#include <Magick++.h>
#include <fcntl.h>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace lumexa {

namespace {

// The formats whose reader parses SVG text (SVGZ's is not allowed to run).
constexpr const char* kSvgFormats[] = {"SVG", "MSVG"};
MagickCore::DecodeImageHandler* libraryReaders[std::size(kSvgFormats)] = {};

// Why the file may not be given to the reader. Opened without waiting (a
// FIFO would hold the read for ever) and measured as mapped into memory.
// The reader would read a compressed file through its decompressor: such
// a file cannot be measured here, and is not read. A file that cannot be
// opened is the reader's to report.
std::optional<std::string> svgFileBomb(const char* path) {
    const int descriptor = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return std::nullopt;
    struct stat status {};
    const bool regular = fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
    const std::optional<EncodedImage> text = regular ? mappedFile(descriptor) : std::nullopt;
    close(descriptor);
    if (!regular)
        return std::string(platform::kNotRegularFile);
    if (!text)
        return std::nullopt;
    const std::string_view bytes = text->bytes();
    if (bytes.starts_with("\x1f\x8b") || bytes.starts_with("BZh"))
        return "An SVG file compressed with gzip or bzip2 is not read";
    return svgBomb(bytes);
}

// The text the reader would read: the image data it is given, else its
// file.
std::optional<std::string> svgInputBomb(const MagickCore::ImageInfo* settings) {
    if (settings->blob && settings->length > 0)
        return svgBomb(std::string_view(static_cast<const char*>(settings->blob), settings->length));
    if (settings->file)
        return "An SVG open as a stream cannot be checked before it is read";
    return svgFileBomb(settings->filename);
}

template <size_t format>
MagickCore::Image* checkedRead(const MagickCore::ImageInfo* settings, MagickCore::ExceptionInfo* exception) {
    if (const std::optional<std::string> refusal = svgInputBomb(settings)) {
        MagickCore::ThrowMagickException(exception, GetMagickModule(), MagickCore::CorruptImageError,
                                         refusal->c_str(), "`'");
        return nullptr;
    }
    return libraryReaders[format](settings, exception);
}

template <size_t... formats>
void guard(std::index_sequence<formats...>) {
    MagickCore::ExceptionInfo* exception = MagickCore::AcquireExceptionInfo();
    // The library's own records, which it reads the reader from at each read.
    const auto guardOne = [&](size_t format, MagickCore::DecodeImageHandler* checked) {
        auto* info = const_cast<MagickCore::MagickInfo*>(MagickCore::GetMagickInfo(kSvgFormats[format], exception));
        if (!info || !info->decoder)
            return;
        libraryReaders[format] = info->decoder;
        info->decoder = checked;
    };
    (guardOne(formats, &checkedRead<formats>), ...);
    MagickCore::DestroyExceptionInfo(exception);
}

} // namespace

void guardSvgReaders() { guard(std::make_index_sequence<std::size(kSvgFormats)>()); }

} // namespace lumexa
