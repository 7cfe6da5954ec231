#pragma once

#include "core/model/clsMemMan.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// The named text values of one mosaic picture, a parent's or a tile's: a
// one-column keyed store whose names match without regard to case and keep
// the spelling they were first given. Its text form is the ValuesText
// (imaging/ValuesText.h): "name=value" pairs joined by ";" in ascending order
// of the lower-cased names.
class MosaicValues {
public:
    MosaicValues() = default;
    MosaicValues(const MosaicValues& other);
    MosaicValues& operator=(const MosaicValues& other);
    MosaicValues(MosaicValues&&) noexcept = default;
    MosaicValues& operator=(MosaicValues&&) noexcept = default;

    // "" when there are no values.
    std::string AllValues() const;
    // Empties the store, then stores the pairs of the text (blank text: none).
    // A piece without "=" raises SubscriptOutOfRange (9) and keeps the old
    // values.
    void setAllValues(const std::string& text);
    // "" for a name that is not stored.
    std::string Values(const std::string& name) const;
    void setValues(const std::string& name, const std::string& value);
    void ResetValues();
    bool isEmpty() const { return !store_ || store_->VariableCount() < 0; }

private:
    // The store, made when the first values are stored.
    clsMemMan& store();

    // None until values are stored and again once they are reset: a mosaic
    // keeps every tile element it ever loaded, tens of thousands of them
    // free after File > New, and a free one holds no store. The store's
    // lookups keep scratch state; reading values changes nothing.
    mutable std::unique_ptr<clsMemMan> store_;
};

// The values that decide how a tile is rendered from its parent, as
// "Rotate=<Rotate>;Size=<Size>;Flip=<Flip>;Flop=<Flop>" (an absent value is
// the empty text).
std::string TileImageValues(const MosaicValues& values);

// How a tile's values ask it to look: the side of the square it is fitted
// into (mosaic::TileSide), its turn in degrees and its mirroring top to
// bottom (Flip) and left to right (Flop).
struct TileAppearance {
    int32_t side;
    int32_t rotate;
    bool flip;
    bool flop;
};
// RunTimeError TypeMismatch when Rotate, Flip or Flop cannot be read.
TileAppearance AppearanceOf(const MosaicValues& values);
// The same, nothing when they cannot be read.
std::optional<TileAppearance> ReadableAppearanceOf(const MosaicValues& values);
