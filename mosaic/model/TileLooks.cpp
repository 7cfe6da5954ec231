/*
 * Keeps running totals of the pixels that fitting and turning the tiles take, so that a change of
 * one tile needs no recount of the others. Looks and the sides of each parent are counted
 * separately, and a total changes only when a count leaves or reaches zero. Parent sizes may come
 * before or after the looks: fittingPixels_ stays the sum of each parent's pixels times its
 * distinct sides. pixelsAfter works out the totals of a change from the same counts, without
 * making it.
 */
#include "mosaic/model/TileLooks.h"

#include "mosaic/model/MosaicLimits.h"
#include "mosaic/model/MosaicNumbers.h"

namespace mosaic {

TileLook LookOf(const std::string& parent, const TileAppearance& appearance) {
    return {parent, appearance.side, SameTurn(appearance.rotate), appearance.flip, appearance.flop};
}

std::optional<TileLook> TileLookOf(const MosaicValues& values) {
    const std::string parent = values.Values("ID");
    const std::optional<TileAppearance> appearance = parent.empty() ? std::nullopt : ReadableAppearanceOf(values);
    if (!appearance)
        return std::nullopt;
    return LookOf(parent, *appearance);
}

int64_t TurnPixels(const TileLook& look) {
    // A turn by other than quarter turns grows the picture: four times the
    // square's pixels.
    const int64_t square = int64_t(look.side) * look.side;
    const int64_t mirrorings = int64_t(look.flip) + int64_t(look.flop);
    const int64_t turns = look.turn == 0 ? 0 : 1;
    const int64_t turnedSquares = look.turn % 90 == 0 ? turns : 4 * turns;
    // Each operation costs CallPixels besides its squares: side 100 flipped and turned by 90 takes
    // 2 * CallPixels + 10000 * (1 + 1), turned by 45 instead 2 * CallPixels + 10000 * (1 + 4).
    return (turns + mirrorings) * CallPixels + square * (mirrorings + turnedSquares);
}

void LookCounts::add(const TileLook& look) {
    if (++looks_[look] == 1)
        turnPixels_ += TurnPixels(look);
    if (++sides_[{look.parent, look.side}] == 1) {
        ++sidesOf_[look.parent];
        fittingPixels_ += parentPixels(look.parent);
    }
}

// Each call must match an earlier add: the look and its side are looked up separately, so an
// uncounted look would still lower the count of a side that other tiles use.
void LookCounts::remove(const TileLook& look) {
    if (const auto found = looks_.find(look); found != looks_.end() && --found->second == 0) {
        looks_.erase(found);
        turnPixels_ -= TurnPixels(look);
    }
    if (const auto found = sides_.find({look.parent, look.side}); found != sides_.end() && --found->second == 0) {
        sides_.erase(found);
        if (--sidesOf_[look.parent] == 0)
            sidesOf_.erase(look.parent);
        fittingPixels_ -= parentPixels(look.parent);
    }
}

void LookCounts::setParentPixels(const std::string& parent, int64_t pixels) {
    const auto sides = sidesOf_.find(parent);
    // Needs the old size, so it runs before the map changes: a parent asked for 3 sides that goes
    // from 1000 to 1500 pixels adds 500 * 3.
    fittingPixels_ += (pixels - parentPixels(parent)) * (sides == sidesOf_.end() ? 0 : sides->second);
    if (pixels == 0)
        parentPixels_.erase(parent);
    else
        parentPixels_[parent] = pixels;
}

void LookCounts::forgetParents() {
    // The looks and sides stay counted, so setting a parent's pixels again brings its share back.
    parentPixels_.clear();
    fittingPixels_ = 0;
}

// The look in `before` must already be counted: a count of 1 then means that this tile is its only
// user.
std::pair<int64_t, int64_t> LookCounts::pixelsAfter(const std::optional<TileLook>& before,
                                                    const std::optional<TileLook>& after) const {
    int64_t fitting = fittingPixels_;
    int64_t turning = turnPixels_;
    // What the tile's own look counts once it is gone: a look (or side) it
    // keeps stays as it is.
    if (before != after) {
        if (before && uses(*before) == 1)
            turning -= TurnPixels(*before);
        if (after && uses(*after) == 0)
            turning += TurnPixels(*after);
    }
    // A tile that only turns or mirrors takes a new look on the same side, which leaves the
    // fitting pixels as they are.
    const bool sameSide = before && after && before->parent == after->parent && before->side == after->side;
    if (!sameSide) {
        if (before && sideUses(before->parent, before->side) == 1)
            fitting -= parentPixels(before->parent);
        if (after && sideUses(after->parent, after->side) == 0)
            fitting += parentPixels(after->parent);
    }
    return {fitting, turning};
}

int32_t LookCounts::uses(const TileLook& look) const {
    const auto found = looks_.find(look);
    return found == looks_.end() ? 0 : found->second;
}

int32_t LookCounts::sideUses(const std::string& parent, int32_t side) const {
    const auto found = sides_.find({parent, side});
    return found == sides_.end() ? 0 : found->second;
}

int64_t LookCounts::parentPixels(const std::string& parent) const {
    const auto found = parentPixels_.find(parent);
    return found == parentPixels_.end() ? 0 : found->second;
}

} // namespace mosaic
