#include "core/ui/MainWindowServices.h"

#include "core/model/clsColorLookup.h"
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

int32_t ProgramGridLineColor() { return SharedColorLookup().HEXtoRGB("#aaaaaa"); }

} // namespace modMain
