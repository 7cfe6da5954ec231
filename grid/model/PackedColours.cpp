/*
 * Packing takes two passes: the first turns each colour into a palette index and adds up what the
 * runs would cost, the second writes the palette and then the shorter form into one byte block.
 * Reading finds its way by the palette size, form and bit width kept beside that block, so these
 * must agree with the bytes written. The bit and varint order here is the one forEachRun reads
 * back.
 */
#include "grid/model/PackedColours.h"

#include "grid/model/ColourBits.h"

#include <algorithm>
#include <unordered_map>

namespace {

constexpr QRgb Opaque = 0xFF000000;

// The palette index of each colour, found fast for the few colours most
// designs have and still in constant time for many.
class PaletteIndex {
public:
    // Holds a reference to the caller's palette, which must outlive this object and grow through
    // it alone, or the map and the remembered index go stale.
    explicit PaletteIndex(std::vector<QRgb>& palette) : palette_(palette) {}

    uint32_t of(QRgb rgb) {
        // The last colour starts as 0, which is also a real colour (black), so the remembered
        // index counts only once the palette has an entry.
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
            // The seventeenth colour is about to be added: the sixteen already there go into the
            // map first, since later searches look nowhere else.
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

} // namespace

QRgb PackedColours::paletteColour(uint32_t index) const {
    // The multiplication is done in size_t so that a large index cannot overflow 32 bits.
    const uint8_t* rgb = bytes_.data() + size_t(3) * index;
    return Opaque | qRgb(rgb[0], rgb[1], rgb[2]);
}

PackedColours PackedColours::pack(std::span<const QRgb> colours) {
    PackedColours packed;
    packed.count_ = static_cast<uint32_t>(colours.size());

    // First pass: every colour's palette index, and the size of the runs form.
    std::vector<QRgb> palette;
    std::vector<uint32_t> indexes;
    indexes.reserve(colours.size());
    PaletteIndex paletteIndex(palette);
    size_t runBytes = 0;
    uint32_t runLength = 0;
    for (const QRgb colour : colours) {
        const uint32_t index = paletteIndex.of(colour & ColourBits);
        // The index is not yet appended, so back() is still the index of the run that ends here.
        if (runLength > 0 && index != indexes.back()) {
            runBytes += varint::size(runLength - 1) + varint::size(indexes.back());
            runLength = 0;
        }
        indexes.push_back(index);
        ++runLength;
    }
    // The last run has no following colour to close it, so its bytes are added here; empty input
    // has none.
    if (runLength > 0)
        runBytes += varint::size(runLength - 1) + varint::size(indexes.back());

    // The smallest width that can number the palette: 5 colours need 3 bits, while a single colour
    // needs 0 and so no index bytes at all.
    while ((size_t(1) << packed.bitsPerIndex_) < palette.size())
        ++packed.bitsPerIndex_;
    // Rounded up to whole bytes: 10 colours of 3 bits are 30 bits, hence 4 bytes. A tie goes to
    // the runs.
    const size_t indexBytes = (colours.size() * packed.bitsPerIndex_ + 7) / 8;
    packed.form_ = indexBytes < runBytes ? Form::Indexes : Form::Runs;

    std::vector<uint8_t>& out = packed.bytes_;
    packed.paletteSize_ = static_cast<uint32_t>(palette.size());
    out.reserve(3 * palette.size() + std::min(indexBytes, runBytes));
    for (const QRgb colour : palette) {
        out.push_back(static_cast<uint8_t>(qRed(colour)));
        out.push_back(static_cast<uint8_t>(qGreen(colour)));
        out.push_back(static_cast<uint8_t>(qBlue(colour)));
    }
    if (packed.form_ == Form::Indexes) {
        uint64_t pending = 0;
        int pendingBits = 0;
        for (const uint32_t index : indexes) {
            // Earlier indexes take the lower bits: with 3 bits each, 1 then 2 gives 1 + 2 * 8 =
            // 17. At most 7 bits are left over from before.
            pending |= static_cast<uint64_t>(index) << pendingBits;
            pendingBits += packed.bitsPerIndex_;
            for (; pendingBits >= 8; pendingBits -= 8, pending >>= 8)
                out.push_back(static_cast<uint8_t>(pending));
        }
        if (pendingBits > 0)
            out.push_back(static_cast<uint8_t>(pending));
    } else {
        for (size_t start = 0; start < indexes.size();) {
            size_t end = start + 1;
            while (end < indexes.size() && indexes[end] == indexes[start])
                ++end;
            // A run is at least one long, so its length is stored less one: 5 equal colours store
            // 4, and the reader adds the one back.
            varint::append(out, static_cast<uint32_t>(end - start - 1));
            varint::append(out, indexes[start]);
            start = end;
        }
    }
    return packed;
}

std::vector<QRgb> PackedColours::unpack() const {
    std::vector<QRgb> colours;
    colours.reserve(count_);
    forEachRun([&](QRgb colour, uint32_t length) { colours.insert(colours.end(), length, colour); });
    return colours;
}

size_t PackedColours::bytesHeld() const { return sizeof(PackedColours) + bytes_.capacity(); }
