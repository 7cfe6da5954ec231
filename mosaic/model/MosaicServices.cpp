/*
 * Turns the store's yes-or-no answer on writing its file into an outcome carrying its error text.
 */
#include "mosaic/model/MosaicServices.h"

#include "core/model/clsMemMan.h"

platform::Outcome<> MosaicServices::CacheStore(clsMemMan& store, const std::string& path) {
    if (store.Cache(path))
        return platform::Outcome<>::Done();
    return platform::Outcome<>::Failed(store.ErrorText());
}
