/*
 * Translates between ImageMagick's enumeration values and the interface's numbers. For colour
 * spaces, image types and compressions one table serves both directions: the number is the index,
 * which fromNumber looks up and toNumber searches for. Some values the tables lack are first
 * folded onto a related number, so a value taken there and back can change. Interlaces and classes
 * go one way only, through switches.
 */
#include "imageserver/Enumerations.h"

#include <iterator>

namespace lumexa {

using namespace MagickCore;

namespace {

// Interface number -> ImageMagick value, in interface order.
constexpr ColorspaceType kColorSpaces[] = {
    UndefinedColorspace, sRGBColorspace,  GRAYColorspace, TransparentColorspace, OHTAColorspace,
    XYZColorspace,       YCbCrColorspace, YCCColorspace,  YIQColorspace,         YPbPrColorspace,
    YUVColorspace,       CMYKColorspace,  sRGBColorspace,
};

constexpr ImageType kImageTypes[] = {
    UndefinedType, BilevelType,        GrayscaleType,       GrayscaleMatteType,       PaletteType,  PaletteMatteType,
    TrueColorType, TrueColorMatteType, ColorSeparationType, ColorSeparationMatteType, OptimizeType,
};

constexpr CompressionType kCompressions[] = {
    UndefinedCompression, NoCompression,           BZipCompression, FaxCompression, Group4Compression,
    JPEGCompression,      LosslessJPEGCompression, LZWCompression,  RLECompression, ZipCompression,
};

template <typename Enum, size_t N>
std::optional<Enum> fromNumber(const Enum (&table)[N], int32_t number) {
    // The sign is tested before the cast, which would turn -1 into a huge index. With 11 image
    // types, 10 is the last number accepted.
    if (number < 0 || static_cast<size_t>(number) >= N)
        return std::nullopt;
    return table[number];
}

// The first match wins: sRGBColorspace stands at 1 and 12 in kColorSpaces and gives 1. A value the
// table lacks gives 0, as the undefined entry does.
template <typename Enum, size_t N>
int32_t toNumber(const Enum (&table)[N], Enum value) {
    for (size_t i = 0; i < N; ++i)
        if (table[i] == value)
            return static_cast<int32_t>(i);
    return 0;
}

} // namespace

int32_t colorSpaceNumber(ColorspaceType space) {
    switch (space) {
    case RGBColorspace: return 1;        // linear RGB is still RGB to callers
    case LinearGRAYColorspace: return 2; // as is linear grey
    default: return toNumber(kColorSpaces, space);
    }
}

// PaletteBilevelMatteType shares 5 with PaletteMatteType, which is what imageTypeFromNumber(5)
// returns.
int32_t imageTypeNumber(ImageType type) { return type == PaletteBilevelMatteType ? 5 : toNumber(kImageTypes, type); }

int32_t interlaceNumber(InterlaceType interlace) {
    switch (interlace) {
    case NoInterlace: return 1;
    case LineInterlace:
    case GIFInterlace:
    case PNGInterlace: return 2;
    case PlaneInterlace:
    case JPEGInterlace: return 3; // a progressive JPEG is written with "plane"
    case PartitionInterlace: return 4;
    default: return 0;
    }
}

int32_t compressionNumber(CompressionType compression) {
    switch (compression) {
    // Not in the table, so without these two cases both would give 0; back from 9 comes
    // ZipCompression, from 5 JPEGCompression.
    case ZipSCompression: return 9;
    case JPEG2000Compression: return 5;
    default: return toNumber(kCompressions, compression);
    }
}

int32_t classNumber(ClassType type) {
    switch (type) {
    case DirectClass: return 1;
    case PseudoClass: return 2;
    default: return 0;
    }
}

std::optional<ColorspaceType> colorSpaceFromNumber(int32_t number) { return fromNumber(kColorSpaces, number); }
std::optional<ImageType> imageTypeFromNumber(int32_t number) { return fromNumber(kImageTypes, number); }
std::optional<CompressionType> compressionFromNumber(int32_t number) { return fromNumber(kCompressions, number); }

} // namespace lumexa
