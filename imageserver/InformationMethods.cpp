// Describing pictures: ImageInfoText and the verbose report.
#include "imageserver/CancelMonitor.h"
#include "imageserver/ColorCensus.h"
#include "imageserver/Enumerations.h"
#include "imageserver/ImageData.h"
#include "imageserver/MethodFrame.h"
#include "imageserver/Methods.h"
#include "imageserver/ServerFolder.h"
#include "platform/Files.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace lumexa {

namespace {

// Appends "key=value", after a "|" unless it is the first pair. Values go
// in as they are. Measuring a value may take a while on a large picture: a
// call stopped meanwhile ends before its next pair.
void pair(std::string& text, const char* key, std::string_view value) {
    stopIfRequested();
    if (!text.empty())
        text += '|';
    text += key;
    text += '=';
    text += value;
}

void pair(std::string& text, const char* key, long long value) { pair(text, key, std::to_string(value)); }

std::string formatDescription(const Magick::Image& image) {
    MagickCore::ExceptionInfo* exception = MagickCore::AcquireExceptionInfo();
    const MagickCore::MagickInfo* info = MagickCore::GetMagickInfo(image.magick().c_str(), exception);
    MagickCore::DestroyExceptionInfo(exception);
    if (!info)
        throw Magick::ErrorMissingDelegate("Unrecognized image format " + image.magick());
    return info->description ? info->description : "";
}

// Pairs 1 to 6. Each value is computed before its pair is appended, so a
// failure leaves the text ending at the pair before.
void appendAttributes(std::string& text, const Magick::Image& image, std::string_view fileName) {
    pair(text, "type", image.magick());
    pair(text, "width", static_cast<long long>(image.columns()));
    pair(text, "height", static_cast<long long>(image.rows()));
    pair(text, "format", formatDescription(image));
    pair(text, "fileName", fileName);
    pair(text, "size", static_cast<int32_t>(image.fileSize()));
}

// The image type found from the pixels (the type stored with the picture is
// only what its file or the last operation said).
MagickCore::ImageType measuredType(const Magick::Image& image) {
    MagickCore::ExceptionInfo* exception = MagickCore::AcquireExceptionInfo();
    MagickCore::ImageType type = MagickCore::IdentifyImageType(image.constImage(), exception);
    MagickCore::DestroyExceptionInfo(exception);
    return type;
}

// Pairs 7 to 16, measured from the pixels.
void appendDetails(std::string& text, const Magick::Image& image) {
    pair(text, "depth", static_cast<long long>(image.modulusDepth()));
    pair(text, "colors", static_cast<int32_t>(countDistinctColors(image)));
    pair(text, "imageType", imageTypeNumber(measuredType(image)));
    pair(text, "colorSpace", colorSpaceNumber(image.colorSpace()));
    pair(text, "matte", image.matte() ? 1 : 0);
    pair(text, "interlace", interlaceNumber(image.interlaceType()));
    pair(text, "class", classNumber(image.classType()));
    pair(text, "compression", compressionNumber(image.compressType()));
    if (size_t iptc = image.iptcProfile().length())
        pair(text, "IPTCprofile", static_cast<long long>(iptc));
    if (size_t icc = image.iccColorProfile().length())
        pair(text, "ICCprofile", static_cast<long long>(icc));
}

// ImageMagick's verbose description of the picture.
std::string verboseDescription(Magick::Image& image) {
    char* buffer = nullptr;
    size_t size = 0;
    FILE* stream = open_memstream(&buffer, &size);
    if (!stream)
        throw std::bad_alloc();
    MagickCore::IdentifyImage(image.image(), stream, MagickCore::MagickTrue);
    std::fclose(stream);
    std::unique_ptr<char, decltype(&std::free)> owned(buffer, &std::free);
    return std::string(buffer, size);
}

} // namespace

void imh10(MethodResult& result, int32_t length, std::string_view data) {
    Magick::Image image = decodeImageBlob(data, length);
    requireValid(image);
    std::string& text = result.text();
    appendAttributes(text, image, "");
    appendDetails(text, image);
}

void imh12(MethodResult& result, int32_t detail, std::string_view path) {
    Magick::Image image = detail == 0 ? pingImageFile(path) : readImageFile(path, Warnings::AreErrors);
    requireValid(image);
    std::string& text = result.text();
    appendAttributes(text, image, path);
    if (detail > 0)
        appendDetails(text, image);
    if (detail > 1)
        pair(text, "signature", image.signature(true));
}

// A report that cannot be written leaves the method with the empty text, as
// any other failure here does.
void imh14(MethodResult& result, std::string_view path, std::string_view reportPath) {
    Magick::Image image = readImageFile(path, Warnings::ToStandardError);
    requireValid(image);
    std::string report = verboseDescription(image);
    platform::writeFileAtomically(std::filesystem::path(inServerFolder(reportPath)), report);
    result.clear();
}

} // namespace lumexa
