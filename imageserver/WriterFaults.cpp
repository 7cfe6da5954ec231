#include "imageserver/WriterFaults.h"

#include "imageserver/BmpEncoder.h"
#include "imageserver/ColorCensus.h"
#include "imageserver/MethodFrame.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace lumexa {

namespace {

std::string sizeText(const Magick::Image& image) {
    return std::to_string(image.columns()) + "x" + std::to_string(image.rows());
}

// Whether two pictures of one size show the same red, green and blue at 8
// bits a sample (what PICT keeps; rounded or cut, so within one), compared
// in sRGB.
bool sameColours(const Magick::Image& written, const Magick::Image& readBack) {
    Magick::Image one = written, other = readBack;
    for (Magick::Image* picture : {&one, &other})
        if (!isSrgbCompatible(picture->colorSpace()))
            picture->colorSpace(MagickCore::sRGBColorspace);
    PixelRows oneRows(one.constImage()), otherRows(other.constImage());
    const auto near = [](MagickCore::Quantum a, MagickCore::Quantum b) {
        return std::abs(int{MagickCore::ScaleQuantumToChar(a)} - int{MagickCore::ScaleQuantumToChar(b)}) <= 1;
    };
    for (size_t y = 0; y < one.rows(); ++y) {
        const MagickCore::PixelPacket* a = oneRows.row(y);
        const MagickCore::PixelPacket* b = otherRows.row(y);
        for (size_t x = 0; x < one.columns(); ++x)
            if (!near(a[x].red, b[x].red) || !near(a[x].green, b[x].green) || !near(a[x].blue, b[x].blue))
                return false;
    }
    return true;
}

// Whether the server, reading the bytes as image data (their format found
// from their content), gets the picture back.
bool readsBackAs(const EncodedImage& encoded, const Magick::Image& image) {
    try {
        const Magick::Image back =
            decodeImageBlob(encoded.bytes(), static_cast<int32_t>(encoded.bytes().size()), Warnings::AreErrors);
        return back.columns() == image.columns() && back.rows() == image.rows() && sameColours(image, back);
    } catch (const std::exception&) { // the library's, or pixels it cannot give
        return false;
    } catch (const Refusal&) {
        return false;
    }
}

// The picture as it is, then in the other storage forms that show the same
// pixels.
std::vector<Magick::Image> storageForms(const Magick::Image& image) {
    std::vector<Magick::Image> forms{image};
    Magick::Image direct = image;
    direct.classType(MagickCore::DirectClass);
    if (image.classType() != MagickCore::DirectClass)
        forms.push_back(direct);
    if (!image.matte()) {
        Magick::Image withOpacity = direct;
        withOpacity.matte(true);
        forms.push_back(withOpacity);
    }
    if (image.classType() == MagickCore::DirectClass && countDistinctColors(image) <= 256) {
        Magick::Image palette = image;
        palette.type(image.matte() ? MagickCore::PaletteMatteType : MagickCore::PaletteType);
        forms.push_back(palette);
    }
    return forms;
}

constexpr size_t kLeastSoundPictWidth = 8;

EncodedImage checkedPict(Magick::Image& image, const std::string& format) {
    for (Magick::Image& form : storageForms(image)) {
        EncodedImage encoded = writtenByImageMagick(form);
        if (readsBackAs(encoded, image))
            return encoded;
    }
    throw Refusal{"A " + sizeText(image) + " picture cannot be written as " + format +
                  ": ImageMagick does not read back what it writes for these pixels " +
                  "(pictures under 8 pixels wide)"};
}

constexpr size_t kPdbRowPixels = 16;

uint32_t headerNumber(std::string_view bytes, size_t at) {
    const auto byte = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + i])); };
    return byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
}

// A Sun raster's header: eight 32-bit numbers, the length of the rows fifth,
// the raster type sixth (2: run-length encoded), the colour map's length
// last; the rows follow the colour map. (The bytes are mended in memory, so
// a large picture and its encoding are held together here.)
EncodedImage sunWithRowLength(Magick::Image& image) {
    constexpr size_t kHeader = 32, kLengthAt = 16, kTypeAt = 20, kMapLengthAt = 28, kEncodedType = 2;
    EncodedImage encoded = writtenByImageMagick(image);
    const std::string_view bytes = encoded.bytes();
    if (bytes.size() < kHeader || headerNumber(bytes, kTypeAt) == kEncodedType)
        return encoded;
    const uint64_t rows = bytes.size() - kHeader;
    const uint64_t map = headerNumber(bytes, kMapLengthAt);
    if (map > rows || headerNumber(bytes, kLengthAt) == rows - map)
        return encoded;
    std::string mended(bytes);
    const auto length = static_cast<uint32_t>(rows - map);
    for (size_t i = 0; i < 4; ++i)
        mended[kLengthAt + i] = static_cast<char>((length >> (8 * (3 - i))) & 0xFF);
    return EncodedImage(std::move(mended));
}

// The formats of ImageMagick's PNG writer.
bool isPngWriters(std::string_view format) { return format.starts_with("PNG") || format == "MNG"; }

bool asksForPalette(const Magick::Image& image) {
    const MagickCore::ImageType type = image.constImageInfo()->type;
    return type == MagickCore::PaletteType || type == MagickCore::PaletteMatteType;
}

// A picture PSD holds in 1 bit a pixel.
bool isBitmap(const Magick::Image& image) {
    MagickCore::ExceptionInfo* exception = MagickCore::AcquireExceptionInfo();
    const bool monochrome = MagickCore::IsMonochromeImage(image.constImage(), exception) != MagickCore::MagickFalse;
    MagickCore::DestroyExceptionInfo(exception);
    return image.depth() == 1 && monochrome;
}

} // namespace

std::optional<EncodedImage> encodedAroundWriterFaults(Magick::Image& image) {
    const std::string format = image.magick();
    if ((format == "DIB" || format == "PSD" || format == "PSB") && image.classType() != MagickCore::DirectClass)
        image.classType(MagickCore::DirectClass);
    if (isPngWriters(format) && asksForPalette(image) && image.depth() > 8)
        image.depth(8);
    if ((format == "PSD" || format == "PSB") && image.depth() < 8 && !isBitmap(image))
        image.depth(8);
    if ((format == "PICT" || format == "PCT") && image.columns() < kLeastSoundPictWidth)
        return checkedPict(image, format);
    if (format == "PDB" && image.columns() % kPdbRowPixels != 0)
        throw Refusal{"A " + sizeText(image) + " picture cannot be written as PDB: its writer pads the rows to a " +
                      "multiple of 16 pixels, which read back as part of the picture"};
    // (Rows of an even width need no padding: those take the usual way.)
    if ((format == "SUN" || format == "RAS") && image.columns() % 2 == 1)
        return sunWithRowLength(image);
    return std::nullopt;
}

} // namespace lumexa
