/*
 * Decides from a BMP's header, its padding and its top row whether the whole file can be handed
 * back as it came. Cheap header tests come first, then one pass over the padding bytes. The
 * header, altered to describe a single row, is then decoded with that row, and the header the
 * encoder would write at full height is compared with the one received. Any mismatch or failure
 * along the way gives nullopt.
 */
#include "imageserver/UnchangedBmp.h"

#include "imageserver/ArgumentChecks.h"
#include "imageserver/BmpEncoder.h"
#include "imageserver/LittleEndian.h"
#include "imageserver/MethodFrame.h"

namespace lumexa {

namespace {

constexpr size_t kFileHeaderBytes = 14;
// With 54 bytes present, every header field read or rewritten below, the last at 34 to 37, lies
// within the data.
constexpr size_t kLeastHeaderBytes = kFileHeaderBytes + 40;

// Padding after each row's pixels, which decoding drops and encoding writes
// as zeros.
bool paddingIsZero(std::string_view rows, size_t bytesPerRow, size_t pixelBytesPerRow) {
    for (size_t end = bytesPerRow; end <= rows.size(); end += bytesPerRow)
        for (size_t at = end - bytesPerRow + pixelBytesPerRow; at < end; ++at)
            if (rows[at] != '\0')
                return false;
    return true;
}

} // namespace

std::optional<EncodedImage> unchangedBmp(std::string_view bytes, std::string_view format, size_t quality) {
    if (bytes.size() < kLeastHeaderBytes || !bytes.starts_with("BM"))
        return std::nullopt;
    const uint32_t pixelsAt = little32(bytes, 10);
    const auto width = static_cast<int32_t>(little32(bytes, 18));
    const auto height = static_cast<int32_t>(little32(bytes, 22));
    constexpr uint32_t onePlaneOf24Bits = 24u << 16 | 1u;
    if (width <= 0 || height <= 0 || little32(bytes, 26) != onePlaneOf24Bits || little32(bytes, 30) != 0 ||
        pixelsAt < kLeastHeaderBytes || pixelsAt > bytes.size() || !isPictureSizeWithinLimits(width, height))
        return std::nullopt;
    const size_t pixelBytesPerRow = 3 * static_cast<size_t>(width);
    // Rows are rounded up to 4 bytes: a width of 5 has 15 pixel bytes in a row of 16, leaving one
    // padding byte.
    const size_t bytesPerRow = (pixelBytesPerRow + 3) / 4 * 4;
    const std::string_view rows = bytes.substr(pixelsAt);
    // The size is compared first, so the padding check walks whole rows only.
    if (rows.size() != bytesPerRow * static_cast<size_t>(height) || !paddingIsZero(rows, bytesPerRow, pixelBytesPerRow))
        return std::nullopt;

    // The same header over the top row, which comes last.
    std::string topRow(bytes.substr(0, pixelsAt));
    putLittle32(topRow, 2, static_cast<uint32_t>(pixelsAt + bytesPerRow));
    putLittle32(topRow, 22, 1);
    putLittle32(topRow, 34, static_cast<uint32_t>(bytesPerRow));
    topRow.append(rows.substr(rows.size() - bytesPerRow));
    try {
        Magick::Image image = decodeImageBlob(topRow, static_cast<int32_t>(topRow.size()), Warnings::AreErrors);
        if (!image.isValid() || image.columns() != static_cast<size_t>(width) || image.rows() != 1 ||
            (!format.empty() && format != image.magick()))
            return std::nullopt;
        image.quality(quality);
        prepareForEncoding(image);
        const std::optional<BmpForm> form = bmpForm(image, static_cast<size_t>(height));
        // This compares with the received header, not the altered copy, so a wrong file size or
        // height field there also ends in nullopt.
        if (!form || form->withOpacity || form->bytesPerRow != bytesPerRow || form->header != bytes.substr(0, pixelsAt))
            return std::nullopt;
    } catch (const Magick::Exception&) {
        return std::nullopt;
    } catch (const Refusal&) {
        return std::nullopt;
    }
    return EncodedImage(std::string(bytes));
}

} // namespace lumexa
