#include "imageserver/SpentRows.h"

#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

namespace lumexa {

namespace {

// Smaller pictures gain nothing worth a system call.
constexpr size_t kLeastPixelBytes = size_t{16} << 20;
// Memory goes back a megabyte or more at a time.
constexpr size_t kLeastRelease = size_t{1} << 20;

const MagickCore::PixelPacket* authenticRow(MagickCore::Image* image, size_t y) {
    MagickCore::ExceptionInfo* exception = MagickCore::AcquireExceptionInfo();
    const MagickCore::PixelPacket* row =
        MagickCore::GetAuthenticPixels(image, 0, static_cast<ssize_t>(y), image->columns, 1, exception);
    MagickCore::DestroyExceptionInfo(exception);
    return row;
}

} // namespace

SpentRows::SpentRows(Magick::Image& image) {
    if (image.columns() * image.rows() * sizeof(MagickCore::PixelPacket) < kLeastPixelBytes ||
        MagickCore::GetImagePixelCacheType(image.constImage()) != MagickCore::MemoryCache)
        return;
    // A picture of its own, and pixels of its own (asking for them to be
    // written copies pixels another picture shares).
    image.modifyImage();
    MagickCore::Image* picture = image.image();
    const MagickCore::PixelPacket* first = authenticRow(picture, 0);
    const MagickCore::PixelPacket* last = authenticRow(picture, picture->rows - 1);
    // Rows read in place, one after the other, not copies of them.
    if (!first || last != first + (picture->rows - 1) * picture->columns)
        return;
    pixels_ = reinterpret_cast<char*>(const_cast<MagickCore::PixelPacket*>(first));
    rowBytes_ = picture->columns * sizeof(MagickCore::PixelPacket);
    rows_ = picture->rows;
}

void SpentRows::spend(size_t first, size_t end) {
    if (!pixels_)
        return;
    static const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t base = reinterpret_cast<uintptr_t>(pixels_);
    // Whole pages only: the block's first and last pages may hold other data.
    const size_t from = ((base + first * rowBytes_ + page - 1) & ~(page - 1)) - base;
    const size_t to = ((base + end * rowBytes_) & ~(page - 1)) - base;
    auto giveBack = [&](size_t begin, size_t stop) {
        if (stop < begin + kLeastRelease)
            return false;
        madvise(pixels_ + begin, stop - begin, MADV_DONTNEED);
        return true;
    };
    if (givenFrom_ == givenTo_) {
        if (giveBack(from, to)) {
            givenFrom_ = from;
            givenTo_ = to;
        }
        return;
    }
    if (from < givenFrom_ && giveBack(from, givenFrom_))
        givenFrom_ = from;
    if (to > givenTo_ && giveBack(givenTo_, to))
        givenTo_ = to;
}

} // namespace lumexa
