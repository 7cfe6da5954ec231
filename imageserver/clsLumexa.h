#pragma once

#include "platform/AutomationServer.h"

#include <string>

namespace lumexa {

// The one class of the image server. Each call runs with the server's own
// folder as the process's current folder, so relative paths resolve beside
// the library; the caller's folder is back when the call returns, on every
// way out.
class clsLumexa : public platform::AutomationObjectBase {
public:
    static platform::AutomationObjectBase* create();

    // The folder of the library's own file, ending in "/"; looked up until
    // found, then kept for the life of the process.
    static const std::string& serverFolder();

private:
    clsLumexa();

    AutomationStatus idOfName(std::string_view name, int32_t& dispId) noexcept override;
    AutomationStatus invoke(int32_t dispId, const AutomationArgument* arguments, uint32_t argumentCount,
                            const AutomationTextSink* result, const AutomationTextSink* error,
                            uint32_t* badArgument) noexcept override;

    void EnterServerFolder() noexcept;
    void LeaveServerFolder() noexcept;

    // The caller's current folder during a call, held open so it comes back
    // whatever its path's length, even if it was renamed meanwhile.
    int savedFolder = -1;
};

platform::AutomationModule& lumexaModule();

} // namespace lumexa
