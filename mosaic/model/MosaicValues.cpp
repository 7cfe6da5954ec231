#include "mosaic/model/MosaicValues.h"

#include "imaging/ValuesText.h"

std::string MosaicValues::AllValues() const { return imaging::ValuesText(store_); }

void MosaicValues::setAllValues(const std::string& text) { imaging::SetValuesText(store_, text); }

std::string MosaicValues::Values(const std::string& name) const { return store_.GetVariableEx(name); }

void MosaicValues::setValues(const std::string& name, const std::string& value) { store_.SetVariableEx(name, value); }

void MosaicValues::ResetValues() { store_.Columns(1); }

std::string TileImageValues(const MosaicValues& values) {
    return "Rotate=" + values.Values("Rotate") + ";Size=" + values.Values("Size") + ";Flip=" + values.Values("Flip") +
           ";Flop=" + values.Values("Flop");
}
