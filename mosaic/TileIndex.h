#pragma once

#include <QRect>
#include <cstdint>
#include <functional>
#include <vector>

// Where the tiles of a canvas lie, so that painting a part of the canvas and
// finding the tile under a point look at the tiles there alone, however many
// the canvas holds: the canvas is cut into square cells, and each cell lists
// the tiles that were placed over it. Moving a tile lists it where it lies
// now and leaves the old listing to be skipped (a listing holds when the
// tile's current place still covers its cell); once stale listings outnumber
// the others, the index is built again from the places. Only the canvas's
// own area is indexed: what lies outside it is never shown.
class TileIndex {
public:
    // The place of tile element Index (empty or hidden: none).
    using PlaceOf = std::function<QRect(int16_t Index)>;

    explicit TileIndex(PlaceOf placeOf) : placeOf_(std::move(placeOf)) {}

    // Empties the index for a canvas of that size and tiles 0 to count-1.
    void reset(QSize canvas, int count);
    // Tile Index lies at its (current) place now.
    void placed(int16_t Index);
    // The tiles whose places meet the area within the canvas, each once, in
    // no order.
    std::vector<int16_t> tilesIn(const QRect& area) const;

    static constexpr int CellSide = 128;

private:
    QRect cellsOf(const QRect& place) const;
    void list(int16_t Index, const QRect& place);

    PlaceOf placeOf_;
    QSize canvas_;
    int columns_ = 0;
    int rows_ = 0;
    int count_ = 0;
    std::vector<std::vector<int16_t>> cells_;
    // Listings in all, the cells each tile was last listed in, and those
    // together (the listings that hold).
    size_t listings_ = 0;
    std::vector<int> listed_;
    size_t holding_ = 0;
    // The last query's mark of each tile, so that each is given once.
    mutable std::vector<uint32_t> seen_;
    mutable uint32_t query_ = 0;
};
