#include "mosaic/model/MosaicServices.h"

#include "core/model/clsMemMan.h"

std::optional<std::string> MosaicServices::CacheStore(clsMemMan& store, const std::string& path) {
    if (store.Cache(path))
        return std::nullopt;
    return store.ErrorText();
}
