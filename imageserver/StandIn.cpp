/*
 * Encodes a one-row picture in memory: the source is cloned at the new size, the row is filled and
 * synced, and the encoded bytes are copied out. If the clone, the row, the sync or the encoding
 * fails, the result is nullopt and the details go with the exception record.
 */
#include "imageserver/StandIn.h"

#include <algorithm>

namespace lumexa {

std::optional<std::string> encodeOneRowInPlaceOf(const Magick::Image& image,
                                                 std::span<const MagickCore::PixelPacket> pixels,
                                                 std::span<const MagickCore::IndexPacket> indexes) {
    const MagickCore::Image* picture = image.constImage();
    MagickCore::ExceptionInfo* exception = MagickCore::AcquireExceptionInfo();
    MagickCore::Image* standIn = MagickCore::CloneImage(picture, pixels.size(), 1, MagickCore::MagickTrue, exception);
    std::optional<std::string> bytes;
    if (standIn) {
        // Queued without reading earlier pixels, as the whole row is overwritten; the index queue
        // fetched below belongs to this request, so it has to come after.
        if (MagickCore::PixelPacket* row =
                MagickCore::QueueAuthenticPixels(standIn, 0, 0, pixels.size(), 1, exception)) {
            std::copy(pixels.begin(), pixels.end(), row);
            MagickCore::IndexPacket* rowIndexes = MagickCore::GetAuthenticIndexQueue(standIn);
            // Indexes are left unset when the caller gives none or their count differs from the
            // pixels'.
            if (rowIndexes && indexes.size() == pixels.size())
                std::copy(indexes.begin(), indexes.end(), rowIndexes);
            if (MagickCore::SyncAuthenticPixels(standIn, exception)) {
                standIn->taint = picture->taint; // which decides what a PNG's time chunk says
                size_t length = 0;
                if (void* blob = MagickCore::ImageToBlob(image.constImageInfo(), standIn, &length, exception)) {
                    bytes.emplace(static_cast<const char*>(blob), length);
                    MagickCore::RelinquishMagickMemory(blob);
                }
            }
        }
        MagickCore::DestroyImage(standIn);
    }
    MagickCore::DestroyExceptionInfo(exception);
    return bytes;
}

} // namespace lumexa
