/*
 * Holds a picture's named texts in a store that is made by the first write; until then reads
 * answer the empty text. Every write goes through store(), which makes the store when there is
 * none. The free functions below read the look of a tile out of those texts.
 */
#include "mosaic/model/MosaicValues.h"

#include "core/model/Variant.h"
#include "imaging/ValuesText.h"
#include "mosaic/model/MosaicNumbers.h"
#include "platform/RunTimeError.h"

// Copies the store itself, not the pointer; a picture without a store gives a copy without one.
MosaicValues::MosaicValues(const MosaicValues& other)
    : store_(other.store_ ? std::make_unique<clsMemMan>(*other.store_) : nullptr) {}

MosaicValues& MosaicValues::operator=(const MosaicValues& other) {
    if (this != &other)
        store_ = other.store_ ? std::make_unique<clsMemMan>(*other.store_) : nullptr;
    return *this;
}

clsMemMan& MosaicValues::store() {
    if (!store_)
        store_ = std::make_unique<clsMemMan>();
    return *store_;
}

std::string MosaicValues::AllValues() const { return store_ ? imaging::ValuesText(*store_) : std::string(); }

// Even a blank text makes a store here, so a store that exists can still be empty.
void MosaicValues::setAllValues(const std::string& text) { imaging::SetValuesText(store(), text); }

std::string MosaicValues::Values(const std::string& name) const {
    return store_ ? store_->GetVariableEx(name) : std::string();
}

void MosaicValues::setValues(const std::string& name, const std::string& value) { store().SetVariableEx(name, value); }

void MosaicValues::ResetValues() { store_.reset(); }

std::string TileImageValues(const MosaicValues& values) {
    return "Rotate=" + values.Values("Rotate") + ";Size=" + values.Values("Size") + ";Flip=" + values.Values("Flip") +
           ";Flop=" + values.Values("Flop");
}

TileAppearance AppearanceOf(const MosaicValues& values) {
    return {mosaic::TileSide(values.Values("Size")), core::Variant(values.Values("Rotate")).toLong(),
            core::Variant(values.Values("Flip")).toBoolean(), core::Variant(values.Values("Flop")).toBoolean()};
}

// Catches only RunTimeError; any other exception still reaches the caller.
std::optional<TileAppearance> ReadableAppearanceOf(const MosaicValues& values) {
    try {
        return AppearanceOf(values);
    } catch (const RunTimeError&) {
        return std::nullopt;
    }
}
