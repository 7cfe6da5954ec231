#pragma once

#include <QImage>
#include <cstddef>
#include <cstdint>
#include <vector>

// The cells of a design (one pixel per cell) held small, as the undo history
// keeps them: a palette of the colours used, then either the palette index of
// every cell packed in as few bits as the palette needs, or runs of equal
// cells, whichever is shorter. Designs of few colours (a handful of bits a
// cell) and designs of large single-colour areas (a few bytes a run) both
// stay far below the four bytes a cell of the picture itself.
//
// Only red, green and blue count: two pictures whose cells differ in nothing
// else pack alike, as their pattern texts would be alike.
class PackedCells {
public:
    // The cells of a picture (any format; its pixels are read as colours).
    static PackedCells pack(const QImage& cells);

    int width() const { return width_; }
    int height() const { return height_; }
    // True when the picture has the same size and the same colour in every
    // cell; stops at the first difference.
    bool sameAs(const QImage& cells) const;
    // The cells as a picture (Format_RGB32).
    QImage unpack() const;
    // The bytes this object holds, itself included.
    size_t bytesHeld() const;

private:
    enum class Form : uint8_t { Indexes, Runs };

    // Calls visit(rgb, count) for each run of cells in reading order (every
    // cell a run of its own in the Indexes form) until it returns false.
    template <typename Visit>
    void forEachRun(Visit visit) const;

    int width_ = 0;
    int height_ = 0;
    Form form_ = Form::Runs;
    uint8_t bitsPerIndex_ = 0;
    std::vector<QRgb> palette_;
    std::vector<uint8_t> data_;
};
