/*
 * Answers questions about image types from a store that the constructor fills from a constant
 * table. A type's number is its position in that table; written as text it is the key of its
 * entry, and the same key function serves filling and reading. The queries by number share one
 * lookup and differ in the value they pick and in their answer for a missing entry, while the
 * search by name tries the numbers in turn.
 */
#include "core/model/clsImageTypes.h"

#include <cctype>

using core::Variant;

namespace {

struct ImageType {
    // Must be upper case, since NameType compares it with upper-cased text.
    const char* name;
    bool readOnly;
    bool useWindows;
};

// The order sets the numbers: BMP is 0 and JPG is 17. A row put in the middle would renumber all
// rows after it.
constexpr ImageType ImageTypeTable[] = {
    {"BMP", false, true},   {"CGM", true, false},   {"CUR", false, true},   {"DCM", true, false},
    {"DCX", false, false},  {"DIB", false, true},   {"DPX", false, false},  {"EMF", false, true},
    {"FAX", false, false},  {"FITS", false, false}, {"GIF", false, false},  {"GIF87", false, false},
    {"HDF", true, false},   {"ICO", false, true},   {"JBIG", false, false}, {"JP2", false, false},
    {"JPC", false, false},  {"JPG", false, false},  {"MIFF", false, false}, {"MNG", false, false},
    {"MPC", false, false},  {"MTV", false, false},  {"MVG", true, false},   {"OTB", false, false},
    {"PBM", false, false},  {"PCD", false, false},  {"PCX", false, false},  {"PDB", true, false},
    {"PGM", false, false},  {"PICT", false, false}, {"PIX", true, false},   {"PNG", false, false},
    {"PPM", false, false},  {"PSD", false, false},  {"PTIF", true, false},  {"P7", false, false},
    {"RLA", true, false},   {"RLE", true, false},   {"SGI", false, false},  {"SUN", false, false},
    {"SVG", true, false},   {"TGA", false, false},  {"TIFF", false, false}, {"TIM", true, false},
    {"VICAR", true, false}, {"VIFF", false, false}, {"WBMP", false, false}, {"WMF", false, true},
    {"XBM", false, false},  {"XPM", false, false},  {"XWD", false, false},
};

// The index in decimal, a "0" in front of a single character: 5 -> "05",
// -1 -> "-1", 100 -> "100".
std::string keyOf(int32_t imageType) {
    std::string key = std::to_string(imageType);
    return key.size() == 1 ? "0" + key : key;
}

} // namespace

clsImageTypes::clsImageTypes() {
    // Must precede the filling: a new store keeps one value per entry, and Columns() empties the
    // store.
    table_.Columns(3);
    int32_t index = 0;
    for (const ImageType& type : ImageTypeTable)
        table_.SetVariable(keyOf(index++), {Variant(type.name), Variant(type.readOnly), Variant(type.useWindows)});
}

bool clsImageTypes::entry(int32_t imageType, std::vector<Variant>& values) {
    // The store does not enlarge the list itself; with fewer than three places the lookup would
    // fail as if there were no entry.
    values.resize(3);
    return table_.GetVariable(keyOf(imageType), values);
}

std::string clsImageTypes::TypeName(int32_t imageType) {
    std::vector<Variant> values;
    return entry(imageType, values) ? values[0].toString() : "";
}

bool clsImageTypes::ReadOnly(int32_t imageType) {
    std::vector<Variant> values;
    return entry(imageType, values) ? values[1].toBoolean() : true;
}

bool clsImageTypes::UseWindows(int32_t imageType) {
    std::vector<Variant> values;
    return entry(imageType, values) ? values[2].toBoolean() : false;
}

int32_t clsImageTypes::NameType(const std::string& typeName) {
    std::string wanted = typeName;
    // toupper is defined only for unsigned char values and EOF, hence the inner cast.
    for (char& c : wanted)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // VariableCount() is the last index, 50 here. "jpg" stops at 17; "JPEG" matches no entry and
    // runs through to -1.
    for (int32_t i = 0; i <= table_.VariableCount(); ++i)
        if (TypeName(i) == wanted)
            return i;
    return -1;
}
