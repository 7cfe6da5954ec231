#pragma once

#include "platform/AutomationServer.h"

namespace lumexa {

// The one class of the image server. Its calls change nothing of the
// process around them: relative paths are taken in the server's folder
// (ServerFolder.h) without changing the current folder.
class clsLumexa : public platform::AutomationObjectBase {
public:
    static platform::AutomationObjectBase* create();

private:
    clsLumexa();

    AutomationStatus idOfName(std::string_view name, int32_t& dispId) noexcept override;
    AutomationStatus invoke(int32_t dispId, const AutomationArgument* arguments, uint32_t argumentCount,
                            const AutomationTextSink* result, const AutomationTextSink* error,
                            uint32_t* badArgument) noexcept override;
};

platform::AutomationModule& lumexaModule();

} // namespace lumexa
