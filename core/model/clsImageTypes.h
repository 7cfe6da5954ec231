#pragma once

#include "core/model/clsMemMan.h"

#include <cstdint>
#include <string>

// The 51 image types the program can name, by index 0..50: the name the
// image server uses as format, whether the server can only read the type,
// and whether the platform's picture object loads and saves it itself.
// An instance never changes after it is made.
class clsImageTypes {
public:
    clsImageTypes();

    // The type name; "" when the index has no entry.
    std::string TypeName(int32_t imageType);
    // True when the type cannot be written, and for an index with no entry.
    bool ReadOnly(int32_t imageType);
    // True for the types the picture object handles itself; false for an
    // index with no entry.
    bool UseWindows(int32_t imageType);
    // The index of the type name (compared upper-cased, exactly, not
    // trimmed); -1 when none.
    int32_t NameType(const std::string& typeName);

private:
    // The entry's values (name, read-only, Windows); false when none.
    bool entry(int32_t imageType, std::vector<core::Variant>& values);

    clsMemMan table_; // key: the index as text of at least two digits
};
