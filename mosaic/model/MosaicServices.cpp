#include "mosaic/model/MosaicServices.h"

#include "core/model/clsMemMan.h"

#include <memory>

std::optional<std::string> MosaicServices::CacheStore(clsMemMan& store, const std::string& path) {
    if (store.Cache(path))
        return std::nullopt;
    return store.ErrorText();
}

core::ImageServer MosaicServices::KeptServer(const std::atomic<bool>* stop) {
    return core::ImageServer(std::make_shared<core::KeptLumexaConnection>(platform::Registry(), stop));
}
