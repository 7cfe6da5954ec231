#pragma once

#include <Magick++.h>
#include <cstddef>

namespace lumexa {

// Gives the memory of a large picture's pixel rows back to the system as an
// encoder writes them, for a picture its owner has done with: the pixels
// (8 bytes each) and their encoding are then never held whole at once, as
// ImageMagick's writers never hold them when they write to a file. Only a
// picture whose pixels lie in one block of memory of its own is touched
// (ImageMagick's memory cache, copied first if another picture shares it);
// for others this does nothing. Rows given back read as black.
class SpentRows {
public:
    explicit SpentRows(Magick::Image& image);

    // The rows below `end` are written (an encoder going down the picture).
    void spentAbove(size_t end) { spend(0, end); }
    // The rows from `first` down are written (an encoder going up the picture).
    void spentFrom(size_t first) { spend(first, rows_); }

private:
    void spend(size_t first, size_t end);

    char* pixels_ = nullptr; // row 0; null when nothing is given back
    size_t rowBytes_ = 0, rows_ = 0;
    size_t givenFrom_ = 0, givenTo_ = 0; // bytes already given back
};

// Whether an encoder keeps the picture's pixels, or gives back the memory
// of its rows as it writes them (for a picture its owner has done with).
enum class Release { Keep, AsWritten };

} // namespace lumexa
