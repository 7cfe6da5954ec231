/*
 * Packs a picture into a palette of its distinct colours and a byte stream of palette indexes,
 * either as runs or at a fixed number of bits a cell, whichever takes fewer bytes. Packing goes
 * over the cells twice: once to build the palette and work out both sizes, once to write the
 * smaller form. Comparing and unpacking share one decoder, which hands out colours in cell order,
 * so a change to how a form is written must be matched there.
 */
#include "grid/model/PackedCells.h"

#include <algorithm>
#include <unordered_map>

namespace {

// Leaves out the top byte, so pixels that differ only in it share one palette entry and compare as
// equal.
constexpr QRgb ColourBits = 0x00FFFFFF;

// Must agree with appendVarint byte for byte, as the choice of form rests on it: 127 takes one
// byte, 128 takes two.
size_t varintSize(uint32_t value) {
    size_t size = 1;
    for (; value >= 0x80; value >>= 7)
        ++size;
    return size;
}

// Seven bits a byte, lowest first, with the top bit set while more follow: 300 becomes 0xAC 0x02.
void appendVarint(std::vector<uint8_t>& out, uint32_t value) {
    for (; value >= 0x80; value >>= 7)
        out.push_back(static_cast<uint8_t>(value | 0x80));
    out.push_back(static_cast<uint8_t>(value));
}

// Leaves the pointer just past the number, ready for the next one; it must start at the first byte
// of a complete number.
uint32_t readVarint(const uint8_t*& at) {
    uint32_t value = 0;
    for (int shift = 0;; shift += 7) {
        const uint8_t byte = *at++;
        value |= static_cast<uint32_t>(byte & 0x7F) << shift;
        if (!(byte & 0x80))
            return value;
    }
}

// The palette index of each colour, found fast for the few colours most
// designs have and still in constant time for many.
class PaletteIndex {
public:
    explicit PaletteIndex(std::vector<QRgb>& palette) : palette_(palette) {}

    uint32_t of(QRgb rgb) {
        // The palette test matters for black: lastColour_ starts as 0, so without it a black first
        // cell would get index 0 and never be added.
        if (rgb == lastColour_ && !palette_.empty())
            return lastIndex_;
        lastColour_ = rgb;
        lastIndex_ = find(rgb);
        return lastIndex_;
    }

private:
    static constexpr size_t LinearLimit = 16;

    uint32_t find(QRgb rgb) {
        if (palette_.size() <= LinearLimit) {
            const auto found = std::find(palette_.begin(), palette_.end(), rgb);
            if (found != palette_.end())
                return static_cast<uint32_t>(found - palette_.begin());
            // The 17th colour is on its way in: the first 16 enter the map now, since from here on
            // only the map is searched.
            if (palette_.size() == LinearLimit)
                for (size_t i = 0; i < palette_.size(); ++i)
                    byColour_.emplace(palette_[i], static_cast<uint32_t>(i));
        } else if (const auto found = byColour_.find(rgb); found != byColour_.end()) {
            return found->second;
        }
        const auto index = static_cast<uint32_t>(palette_.size());
        palette_.push_back(rgb);
        if (palette_.size() > LinearLimit)
            byColour_.emplace(rgb, index);
        return index;
    }

    std::vector<QRgb>& palette_;
    std::unordered_map<QRgb, uint32_t> byColour_;
    QRgb lastColour_ = 0;
    uint32_t lastIndex_ = 0;
};

// ARGB32 can stay as it is because the callers mask the top byte off.
QImage asRgb32(const QImage& cells) {
    if (cells.format() == QImage::Format_RGB32 || cells.format() == QImage::Format_ARGB32)
        return cells;
    return cells.convertToFormat(QImage::Format_RGB32);
}

} // namespace

PackedCells PackedCells::pack(const QImage& cells) {
    PackedCells packed;
    if (cells.isNull())
        return packed;
    const QImage rgb = asRgb32(cells);
    packed.width_ = rgb.width();
    packed.height_ = rgb.height();
    const size_t count = static_cast<size_t>(packed.width_) * packed.height_;

    // First pass: every cell's palette index, and the size of the runs form.
    std::vector<uint32_t> indexes;
    indexes.reserve(count);
    PaletteIndex palette(packed.palette_);
    size_t runBytes = 0;
    uint32_t runLength = 0;
    for (int y = 0; y < packed.height_; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < packed.width_; ++x) {
            const uint32_t index = palette.of(row[x] & ColourBits);
            // Runs carry on across row ends. A run is costed when the next index differs; its
            // length is stored less one, as no run is empty, so 128 equal cells still need a
            // single length byte.
            if (runLength > 0 && index != indexes.back()) {
                runBytes += varintSize(runLength - 1) + varintSize(indexes.back());
                runLength = 0;
            }
            indexes.push_back(index);
            ++runLength;
        }
    }
    // No change of index follows the last run, so it is costed here.
    if (runLength > 0)
        runBytes += varintSize(runLength - 1) + varintSize(indexes.back());

    // Finds the least width that can number the whole palette: five colours need 3 bits, as 4 is
    // too few and 8 enough.
    while ((size_t(1) << packed.bitsPerIndex_) < packed.palette_.size())
        ++packed.bitsPerIndex_;
    // Rounded up to whole bytes: 10 cells of 3 bits are 30 bits, so 4 bytes.
    const size_t indexBytes = (count * packed.bitsPerIndex_ + 7) / 8;

    // The palette is the same in both forms and so left out of the comparison; a tie goes to the
    // runs.
    if (indexBytes < runBytes) {
        packed.form_ = Form::Indexes;
        packed.data_.reserve(indexBytes);
        uint64_t pending = 0;
        int pendingBits = 0;
        for (const uint32_t index : indexes) {
            // Each index goes in above the bits still waiting, and full bytes leave from the
            // bottom. With 3 bits, the indexes 1, 2, 3 give 1 + 16 + 192 = 0xD1 and leave one bit
            // for the next byte.
            pending |= static_cast<uint64_t>(index) << pendingBits;
            pendingBits += packed.bitsPerIndex_;
            for (; pendingBits >= 8; pendingBits -= 8, pending >>= 8)
                packed.data_.push_back(static_cast<uint8_t>(pending));
        }
        if (pendingBits > 0)
            packed.data_.push_back(static_cast<uint8_t>(pending));
    } else {
        packed.form_ = Form::Runs;
        packed.data_.reserve(runBytes);
        for (size_t start = 0; start < count;) {
            size_t end = start + 1;
            while (end < count && indexes[end] == indexes[start])
                ++end;
            // Five cells of index 2 are written as 4, 2.
            appendVarint(packed.data_, static_cast<uint32_t>(end - start - 1));
            appendVarint(packed.data_, indexes[start]);
            start = end;
        }
    }
    packed.palette_.shrink_to_fit();
    return packed;
}

// Calls visit with a colour and a number of cells, in cell order, until it returns false. The
// fixed-width form isn't gathered into runs: its cells come one at a time.
template <typename Visit>
void PackedCells::forEachRun(Visit visit) const {
    const size_t count = static_cast<size_t>(width_) * height_;
    if (form_ == Form::Runs) {
        const uint8_t* at = data_.data();
        const uint8_t* end = at + data_.size();
        while (at < end) {
            // Read in a statement of its own, because the length precedes the index in the stream
            // and the order of evaluating call arguments isn't fixed.
            const uint32_t length = readVarint(at) + 1;
            if (!visit(palette_[readVarint(at)], length))
                return;
        }
        return;
    }
    // With no bits a cell the stream is empty, and the one palette entry stands for the whole
    // picture.
    if (bitsPerIndex_ == 0) {
        if (count > 0)
            visit(palette_.front(), static_cast<uint32_t>(count));
        return;
    }
    const uint32_t mask = (uint32_t(1) << bitsPerIndex_) - 1;
    const uint8_t* at = data_.data();
    uint64_t pending = 0;
    int pendingBits = 0;
    for (size_t cell = 0; cell < count; ++cell) {
        // Takes a byte only when the bits at hand don't suffice, so reading ends within the last,
        // perhaps partly filled byte.
        while (pendingBits < bitsPerIndex_) {
            pending |= static_cast<uint64_t>(*at++) << pendingBits;
            pendingBits += 8;
        }
        if (!visit(palette_[pending & mask], 1u))
            return;
        pending >>= bitsPerIndex_;
        pendingBits -= bitsPerIndex_;
    }
}

bool PackedCells::sameAs(const QImage& cells) const {
    if (cells.width() != width_ || cells.height() != height_)
        return false;
    if (cells.isNull())
        return true;
    // Rows of 32-bit pixels follow each other without padding.
    const QImage rgb = asRgb32(cells);
    const auto* pixel = reinterpret_cast<const QRgb*>(rgb.constBits());
    bool same = true;
    forEachRun([&](QRgb colour, uint32_t length) {
        for (const QRgb* end = pixel + length; pixel < end; ++pixel)
            if ((*pixel & ColourBits) != colour) {
                same = false;
                // Stops the decoder at the first differing cell.
                return false;
            }
        return true;
    });
    return same;
}

QImage PackedCells::unpack() const {
    QImage cells(width_, height_, QImage::Format_RGB32);
    // Null for an empty size and also when Qt can't allocate the picture; there are no pixels to
    // write then.
    if (cells.isNull())
        return cells;
    auto* pixel = reinterpret_cast<QRgb*>(cells.bits());
    forEachRun([&](QRgb colour, uint32_t length) {
        // Puts back the opaque top byte that packing masked off; fill_n returns the place where
        // the next run starts.
        pixel = std::fill_n(pixel, length, 0xFF000000u | colour);
        return true;
    });
    return cells;
}

// Counts capacity rather than size, so spare room in the vectors is included.
size_t PackedCells::bytesHeld() const {
    return sizeof(PackedCells) + palette_.capacity() * sizeof(QRgb) + data_.capacity();
}
