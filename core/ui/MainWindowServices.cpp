#include "core/ui/MainWindowServices.h"

#include "platform/RunTimeError.h"

namespace modMain {

namespace {
MainWindowServices* registeredWindow = nullptr;
}

void SetMainWindow(MainWindowServices* window) { registeredWindow = window; }

MainWindowServices& MainWindow() {
    if (!registeredWindow)
        throw RunTimeError(ErrorNumber::ObjectVariableNotSet);
    return *registeredWindow;
}

bool HasMainWindow() { return registeredWindow != nullptr; }

} // namespace modMain
