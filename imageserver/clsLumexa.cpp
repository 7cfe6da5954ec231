#include "imageserver/clsLumexa.h"

#include "imageserver/CancelMonitor.h"
#include "imageserver/MethodFrame.h"
#include "platform/AutomationRegistration.h"

#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace lumexa {

platform::AutomationModule& lumexaModule() {
    static platform::AutomationModule module;
    return module;
}

clsLumexa::clsLumexa() : platform::AutomationObjectBase(lumexaModule()) {}

platform::AutomationObjectBase* clsLumexa::create() { return new clsLumexa(); }

const std::string& clsLumexa::serverFolder() {
    static std::mutex mutex;
    static std::string folder;
    std::lock_guard lock(mutex);
    if (folder.empty()) {
        if (auto file = platform::moduleFileContaining(reinterpret_cast<const void*>(&clsLumexa::create)))
            folder = file->parent_path().string() + "/";
    }
    return folder;
}

AutomationStatus clsLumexa::idOfName(std::string_view name, int32_t& dispId) noexcept {
    return methodTable().idOfName(name, dispId);
}

AutomationStatus clsLumexa::invoke(int32_t dispId, const AutomationArgument* arguments, uint32_t argumentCount,
                                   const AutomationTextSink* result, const AutomationTextSink* error,
                                   uint32_t* badArgument) noexcept {
    EnterServerFolder();
    const CancelScope cancel(cancelFlag());
    AutomationStatus status = methodTable().invoke(dispId, arguments, argumentCount, result, error, badArgument);
    LeaveServerFolder();
    return status;
}

void clsLumexa::EnterServerFolder() noexcept {
    try {
        savedFolder = ::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (savedFolder < 0)
            return; // what cannot be restored is not left
        const std::string& folder = serverFolder();
        if (!folder.empty() && ::chdir(folder.c_str()) != 0) {
            // Stay in the caller's folder; relative paths resolve there.
        }
    } catch (...) {
    }
}

void clsLumexa::LeaveServerFolder() noexcept {
    if (savedFolder < 0)
        return;
    if (::fchdir(savedFolder) != 0) {
        // Nothing better to do: the folder is gone for good.
    }
    ::close(savedFolder);
    savedFolder = -1;
}

} // namespace lumexa
