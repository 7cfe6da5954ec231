#pragma once

#include <Magick++.h>
#include <cstddef>
#include <cstdint>
#include <vector>

// Telling a picture's colours apart in time linear in its pixels.
// ImageMagick's own count sorts pixels into a tree by the top seven bits of
// each 8-bit sample and then searches a list at each leaf, so on a 16-bit
// picture, whose colours crowd into few leaves, its time grows with the
// square of the colours (minutes for a megapixel).
namespace lumexa {

// A pixel's value as ImageMagick tells colours apart: red, green and blue
// at full sample depth, black for CMYK, and opacity only when the picture
// has an opacity channel, 16 bits each.
struct PixelValue {
    uint64_t samples = 0; // red, green, blue, and opacity or black
    uint16_t extra = 0;   // the opacity of a CMYK picture with an opacity channel
    auto operator<=>(const PixelValue&) const = default;
};

// A small set of 64-bit values (open addressing, linear probing; zero is
// kept apart, as it marks a free slot).
class DistinctValues {
public:
    DistinctValues() : slots_(1024) {}
    // True when the value was not in the set before.
    bool insert(uint64_t value);
    size_t size() const { return size_ + (hasZero_ ? 1 : 0); }

private:
    size_t slotOf(uint64_t value) const;
    void grow();

    std::vector<uint64_t> slots_;
    size_t size_ = 0; // not counting zero
    bool hasZero_ = false;
};

// Reads a picture's pixels a row at a time.
class PixelRows {
public:
    explicit PixelRows(const MagickCore::Image* image);
    ~PixelRows();
    PixelRows(const PixelRows&) = delete;
    PixelRows& operator=(const PixelRows&) = delete;

    // The pixels of row y (throws when the library cannot give them).
    const MagickCore::PixelPacket* row(size_t y);
    // The value of pixel x of the row last read.
    PixelValue valueAt(size_t x) const {
        const MagickCore::PixelPacket& pixel = pixels_[x];
        PixelValue value;
        value.samples = uint64_t{pixel.red} << 32 | uint64_t{pixel.green} << 16 | pixel.blue;
        if (cmyk_) {
            value.samples |= uint64_t{indexes_[x]} << 48;
            if (matte_)
                value.extra = pixel.opacity;
        } else if (matte_) {
            value.samples |= uint64_t{pixel.opacity} << 48;
        }
        return value;
    }
    // Whether values need PixelValue::extra (CMYK with an opacity channel).
    bool wide() const { return cmyk_ && matte_; }

private:
    const MagickCore::Image* image_;
    MagickCore::ExceptionInfo* exception_;
    MagickCore::CacheView* view_;
    const MagickCore::PixelPacket* pixels_ = nullptr;
    const MagickCore::IndexPacket* indexes_ = nullptr;
    bool matte_, cmyk_;
};

// The number of distinct colours: the number ImageMagick's GetNumberColors
// gives. The values are sorted by radix, at most 8 Mi of them at a time
// (128 MB with the room to sort them); a larger picture is read once for
// each share of its values, split by a hash of the value.
size_t countDistinctColors(const Magick::Image& image);

} // namespace lumexa
