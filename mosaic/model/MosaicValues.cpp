#include "mosaic/model/MosaicValues.h"

#include "core/model/Variant.h"
#include "imaging/ValuesText.h"
#include "mosaic/model/MosaicNumbers.h"
#include "platform/RunTimeError.h"

std::string MosaicValues::AllValues() const { return imaging::ValuesText(store_); }

void MosaicValues::setAllValues(const std::string& text) { imaging::SetValuesText(store_, text); }

std::string MosaicValues::Values(const std::string& name) const { return store_.GetVariableEx(name); }

void MosaicValues::setValues(const std::string& name, const std::string& value) { store_.SetVariableEx(name, value); }

void MosaicValues::ResetValues() { store_.Columns(1); }

std::string TileImageValues(const MosaicValues& values) {
    return "Rotate=" + values.Values("Rotate") + ";Size=" + values.Values("Size") + ";Flip=" + values.Values("Flip") +
           ";Flop=" + values.Values("Flop");
}

TileAppearance AppearanceOf(const MosaicValues& values) {
    return {mosaic::TileSide(values.Values("Size")), core::Variant(values.Values("Rotate")).toLong(),
            core::Variant(values.Values("Flip")).toBoolean(), core::Variant(values.Values("Flop")).toBoolean()};
}

std::optional<TileAppearance> ReadableAppearanceOf(const MosaicValues& values) {
    try {
        return AppearanceOf(values);
    } catch (const RunTimeError&) {
        return std::nullopt;
    }
}
