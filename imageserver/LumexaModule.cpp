// The library's exported entry points, its one class factory and its set-up
// when loaded. Only these three functions are visible outside the library.
#include "imageserver/ImagingSetup.h"
#include "imageserver/clsLumexa.h"
#include "platform/AutomationRegistration.h"
#include "platform/ImageServerIdentity.h"

#include <iostream>

namespace {

platform::AutomationClassFactoryBase& classFactory() {
    static platform::AutomationClassFactoryBase factory(lumexa::lumexaModule(), lumexa::kClassId,
                                                        &lumexa::clsLumexa::create);
    return factory;
}

// Runs when the library is loaded.
[[maybe_unused]] const bool loaded = [] {
    lumexa::setUpImaging();
    return true;
}();

} // namespace

#define LUMEXA_EXPORT extern "C" __attribute__((visibility("default")))

LUMEXA_EXPORT AutomationStatus DllGetClassObject(const char* classId, const char* interfaceId, void** factory) {
    return classFactory().getClassObject(classId, interfaceId, factory);
}

LUMEXA_EXPORT AutomationStatus DllCanUnloadNow(void) { return lumexa::lumexaModule().canUnloadNow(); }

// Writes the registration into the classes root of the current registry
// folder. Reports failure when any entry could not be written.
LUMEXA_EXPORT AutomationStatus DllRegisterServer(void) {
    try {
        auto library = platform::moduleFileContaining(reinterpret_cast<const void*>(&DllRegisterServer));
        if (!library)
            return AUTOMATION_E_REGISTRATION_FAILED;
        platform::Registry registry;
        long status = platform::registerInProcServer(
            registry, {lumexa::kProgId, lumexa::kClassId, lumexa::kDescription, *library});
        if (status != platform::ERROR_SUCCESS) {
            std::cerr << "Lumexa: cannot write the registration into " << registry.folder() << " (error " << status
                      << ")\n";
            return AUTOMATION_E_REGISTRATION_FAILED;
        }
        return AUTOMATION_OK;
    } catch (...) {
        return AUTOMATION_E_REGISTRATION_FAILED;
    }
}
