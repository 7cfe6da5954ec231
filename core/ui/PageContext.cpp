#include "core/ui/PageContext.h"

#include <memory>

namespace modMain {

core::ImageServer KeptImageServer(const std::atomic<bool>* stop) {
    return core::ImageServer(std::make_shared<core::KeptLumexaConnection>(platform::Registry(), stop));
}

} // namespace modMain
