#include "imageserver/ColorCensus.h"

#include "imageserver/CancelMonitor.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

namespace lumexa {

namespace {

constexpr size_t kValuesAtOnce = size_t{8} << 20;

// The finaliser of splitmix64: every input bit reaches every output bit.
uint64_t mix(uint64_t x) {
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ull;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

// Sorts the values by the bits in which any of them differ, 11 bits at a
// time, least significant first.
void radixSort(std::vector<uint64_t>& values, std::vector<uint64_t>& scratch) {
    constexpr int kDigitBits = 11;
    constexpr uint64_t kDigitMask = (uint64_t{1} << kDigitBits) - 1;
    uint64_t common = ~uint64_t{0}, any = 0;
    for (uint64_t value : values) {
        common &= value;
        any |= value;
    }
    const uint64_t varying = common ^ any;
    scratch.resize(values.size());
    for (int shift = 0; shift < 64; shift += kDigitBits) {
        if (((varying >> shift) & kDigitMask) == 0)
            continue;
        // A pass over a share of a photo's values takes tens of
        // milliseconds, the whole sort several times that.
        stopIfRequested();
        std::array<size_t, kDigitMask + 2> starts{};
        for (uint64_t value : values)
            ++starts[((value >> shift) & kDigitMask) + 1];
        for (size_t digit = 1; digit < starts.size(); ++digit)
            starts[digit] += starts[digit - 1];
        for (uint64_t value : values)
            scratch[starts[(value >> shift) & kDigitMask]++] = value;
        values.swap(scratch);
    }
}

// Leaves each value once, sorted.
void keepDistinct(std::vector<uint64_t>& values, std::vector<uint64_t>& scratch) {
    stopIfRequested();
    radixSort(values, scratch);
    values.erase(std::unique(values.begin(), values.end()), values.end());
}

size_t countDistinctValues(const MagickCore::Image* picture, PixelRows& rows) {
    const size_t pixels = picture->columns * picture->rows;
    int shareBits = 0;
    while ((pixels >> shareBits) > kValuesAtOnce)
        ++shareBits;
    std::vector<uint64_t> values, scratch;
    const size_t perShare = pixels >> shareBits;
    values.reserve(std::min(pixels, perShare + perShare / 16 + 1024)); // a hash splits them about evenly
    size_t count = 0;
    for (uint64_t share = 0; share < (uint64_t{1} << shareBits); ++share) {
        values.clear();
        for (size_t y = 0; y < picture->rows; ++y) {
            rows.row(y);
            for (size_t x = 0; x < picture->columns; ++x) {
                const uint64_t value = rows.valueAt(x).samples;
                if (!values.empty() && values.back() == value) // runs of one colour are common
                    continue;
                if (shareBits > 0 && mix(value) >> (64 - shareBits) != share)
                    continue;
                if (values.size() == values.capacity())
                    keepDistinct(values, scratch); // repeats of values from further back
                values.push_back(value);
            }
        }
        keepDistinct(values, scratch);
        count += values.size();
    }
    return count;
}

// CMYK with an opacity channel (rare) needs 80 bits a value.
size_t countDistinctWideValues(const MagickCore::Image* picture, PixelRows& rows) {
    std::vector<PixelValue> values;
    for (size_t y = 0; y < picture->rows; ++y) {
        rows.row(y);
        for (size_t x = 0; x < picture->columns; ++x)
            values.push_back(rows.valueAt(x));
    }
    std::sort(values.begin(), values.end());
    return static_cast<size_t>(std::unique(values.begin(), values.end()) - values.begin());
}

} // namespace

size_t DistinctValues::slotOf(uint64_t value) const {
    const size_t mask = slots_.size() - 1;
    size_t slot = mix(value) & mask;
    while (slots_[slot] != 0 && slots_[slot] != value)
        slot = (slot + 1) & mask;
    return slot;
}

bool DistinctValues::insert(uint64_t value) {
    if (value == 0) {
        bool added = !hasZero_;
        hasZero_ = true;
        return added;
    }
    uint64_t& slot = slots_[slotOf(value)];
    if (slot == value)
        return false;
    slot = value;
    if (++size_ * 4 > slots_.size() * 3) // at most three quarters full
        grow();
    return true;
}

void DistinctValues::grow() {
    std::vector<uint64_t> old(slots_.size() * 2);
    old.swap(slots_);
    for (uint64_t value : old)
        if (value != 0)
            slots_[slotOf(value)] = value;
}

PixelRows::PixelRows(const MagickCore::Image* image)
    : image_(image), exception_(MagickCore::AcquireExceptionInfo()),
      view_(MagickCore::AcquireVirtualCacheView(image, exception_)), matte_(image->matte != MagickCore::MagickFalse),
      cmyk_(image->colorspace == MagickCore::CMYKColorspace) {}

PixelRows::~PixelRows() {
    MagickCore::DestroyCacheView(view_);
    MagickCore::DestroyExceptionInfo(exception_);
}

const MagickCore::PixelPacket* PixelRows::row(size_t y) {
    // A camera's photo takes a while to count: the call may stop part-way.
    stopIfRequested();
    pixels_ = MagickCore::GetCacheViewVirtualPixels(view_, 0, static_cast<ssize_t>(y), image_->columns, 1, exception_);
    if (!pixels_)
        throw std::runtime_error("The pixels of row " + std::to_string(y) + " cannot be read");
    indexes_ = cmyk_ ? MagickCore::GetCacheViewVirtualIndexQueue(view_) : nullptr;
    return pixels_;
}

size_t countDistinctColors(const Magick::Image& image) {
    const MagickCore::Image* picture = image.constImage();
    PixelRows rows(picture);
    return rows.wide() ? countDistinctWideValues(picture, rows) : countDistinctValues(picture, rows);
}

} // namespace lumexa
