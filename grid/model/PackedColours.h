#pragma once

#include "grid/model/Varint.h"

#include <QRgb>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// A sequence of colours held small, as the undo history keeps the cells it
// records: a palette of the colours used, then either the palette index of
// every colour packed in as few bits as the palette needs, or runs of equal
// colours, whichever is shorter. Few colours (a handful of bits each) and
// long stretches of one colour (a few bytes a run) both stay far below the
// four bytes a colour of a picture.
//
// Only red, green and blue count: colours that differ in nothing else pack
// alike, as their pattern texts would be alike.
class PackedColours {
public:
    static PackedColours pack(std::span<const QRgb> colours);

    size_t count() const { return count_; }
    // Calls visit(rgb, length) for each run of equal colours in order (every
    // colour a run of its own in the index form); rgb is opaque.
    template <typename Visit>
    void forEachRun(Visit visit) const;
    // Every colour in order, opaque.
    std::vector<QRgb> unpack() const;
    // The bytes this object holds, itself included.
    size_t bytesHeld() const;

private:
    enum class Form : uint8_t { Indexes, Runs };

    // The palette (three bytes a colour), then the indexes or the runs.
    std::vector<uint8_t> bytes_;
    uint32_t count_ = 0;
    uint32_t paletteSize_ = 0;
    Form form_ = Form::Runs;
    uint8_t bitsPerIndex_ = 0;

    QRgb paletteColour(uint32_t index) const;
    const uint8_t* dataStart() const { return bytes_.data() + size_t(3) * paletteSize_; }
};

template <typename Visit>
void PackedColours::forEachRun(Visit visit) const {
    const uint8_t* at = dataStart();
    if (form_ == Form::Runs) {
        const uint8_t* end = bytes_.data() + bytes_.size();
        while (at < end) {
            const uint32_t length = varint::read<uint32_t>(at) + 1;
            visit(paletteColour(varint::read<uint32_t>(at)), length);
        }
        return;
    }
    if (bitsPerIndex_ == 0) {
        if (count_ > 0)
            visit(paletteColour(0), count_);
        return;
    }
    const uint32_t mask = (uint32_t(1) << bitsPerIndex_) - 1;
    uint64_t pending = 0;
    int pendingBits = 0;
    for (uint32_t i = 0; i < count_; ++i) {
        while (pendingBits < bitsPerIndex_) {
            pending |= static_cast<uint64_t>(*at++) << pendingBits;
            pendingBits += 8;
        }
        visit(paletteColour(static_cast<uint32_t>(pending & mask)), 1u);
        pending >>= bitsPerIndex_;
        pendingBits -= bitsPerIndex_;
    }
}
