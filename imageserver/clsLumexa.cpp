/*
 * Resolves method names and runs calls through one shared method table, with the object's cancel
 * flag in scope for the length of each call.
 */
#include "imageserver/clsLumexa.h"

#include "imageserver/CancelMonitor.h"
#include "imageserver/MethodFrame.h"

namespace lumexa {

platform::AutomationModule& lumexaModule() {
    // Built on first use, so it is ready however early an object is created.
    static platform::AutomationModule module;
    return module;
}

clsLumexa::clsLumexa() : platform::AutomationObjectBase(lumexaModule()) {}

platform::AutomationObjectBase* clsLumexa::create() { return new clsLumexa(); }

AutomationStatus clsLumexa::idOfName(std::string_view name, int32_t& dispId) noexcept {
    return methodTable().idOfName(name, dispId);
}

AutomationStatus clsLumexa::invoke(int32_t dispId, const AutomationArgument* arguments, uint32_t argumentCount,
                                   const AutomationTextSink* result, const AutomationTextSink* error,
                                   uint32_t* badArgument) noexcept {
    // Both guards outlive the table's call and end in reverse order, the texts before the cancel
    // scope.
    const CancelScope stop(cancelFlag());
    const platform::AutomationHandedOverTexts handedOver(arguments, argumentCount);
    return methodTable().invoke(dispId, arguments, argumentCount, result, error, badArgument);
}

} // namespace lumexa
