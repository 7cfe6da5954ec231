#pragma once

#include "core/model/Variant.h"
#include "core/model/clsMemMan.h"

#include <initializer_list>
#include <utility>
#include <vector>

namespace portfoliotests {

// A document store of the kind given (a portfolio unless told) holding the
// entries given, as a portfolio file restores it.
inline clsMemMan document(std::initializer_list<std::pair<const char*, std::vector<core::Variant>>> entries,
                          const char* kind = "Portfolio") {
    clsMemMan store;
    store.Columns(5);
    store.SetVariable("$$Header$$", {core::Variant(kind), core::Variant("1.0"), core::Variant(core::Date{1}), core::Variant(int16_t{0}),
                                     core::Variant(int16_t{0})});
    for (const auto& [name, values] : entries)
        store.SetVariable(name, values);
    return store;
}

} // namespace portfoliotests
