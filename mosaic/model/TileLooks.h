#pragma once

#include "mosaic/model/MosaicValues.h"

#include <compare>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>

// What the tiles' looks ask of an opening of their mosaic: each parent's
// picture fitted into every distinct side asked of it, and each distinct
// look turned and mirrored once. An opening measures a document with it, and
// the page keeps it up to date as its tiles change, so that both count alike.
namespace mosaic {

// A tile's look as those budgets tell looks apart.
struct TileLook {
    std::string parent; // the ID its tile names
    int32_t side = 0;
    int32_t turn = 0; // as SameTurn counts it
    bool flip = false;
    bool flop = false;
    auto operator<=>(const TileLook&) const = default;
};

TileLook LookOf(const std::string& parent, const TileAppearance& appearance);
// The look of a tile with those values: nothing when they name no parent or
// their look cannot be read (such a tile is never rendered).
std::optional<TileLook> TileLookOf(const MosaicValues& values);
// The pixels turning and mirroring one look takes, as MaxTurnPixels counts
// them.
int64_t TurnPixels(const TileLook& look);

// The looks of a mosaic's tiles, each counted as often as tiles take it, and
// the pixels of the parents' pictures by ID: the fitting and turning pixels
// they ask together, kept as looks come and go.
class LookCounts {
public:
    // A tile takes the look, or no longer does.
    void add(const TileLook& look);
    void remove(const TileLook& look);
    // The parent's picture has that many pixels (0: there is none).
    void setParentPixels(const std::string& parent, int64_t pixels);
    void forgetParents();

    int64_t fittingPixels() const { return fittingPixels_; }
    int64_t turnPixels() const { return turnPixels_; }
    // The fitting and turning pixels once one tile's look is `after`
    // instead of `before` (nothing: no tile), without the change.
    std::pair<int64_t, int64_t> pixelsAfter(const std::optional<TileLook>& before,
                                            const std::optional<TileLook>& after) const;

private:
    int32_t uses(const TileLook& look) const;
    int32_t sideUses(const std::string& parent, int32_t side) const;
    int64_t parentPixels(const std::string& parent) const;

    std::map<TileLook, int32_t> looks_;
    // How many tiles ask each side of each parent, and how many distinct
    // sides each parent is asked.
    std::map<std::pair<std::string, int32_t>, int32_t> sides_;
    std::map<std::string, int64_t> sidesOf_;
    std::map<std::string, int64_t> parentPixels_;
    int64_t fittingPixels_ = 0;
    int64_t turnPixels_ = 0;
};

} // namespace mosaic
