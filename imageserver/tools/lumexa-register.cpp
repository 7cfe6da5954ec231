// Registers an in-process automation server library: loads it and calls its
// DllRegisterServer, which writes its entries into the registry folder
// ($TESSELO_REGISTRY_DIR, else the user's). Exits non-zero when the library
// cannot be loaded or reports that registration failed.
#include "platform/AutomationAbi.h"

#include <cstdio>
#include <dlfcn.h>
#include <filesystem>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <library>\n", argv[0]);
        return 2;
    }
    std::error_code ec;
    auto library = std::filesystem::absolute(argv[1], ec);
    void* handle = ec ? nullptr : dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* reason = dlerror();
        std::fprintf(stderr, "%s: cannot load %s: %s\n", argv[0], argv[1], reason ? reason : "bad path");
        return 1;
    }
    auto registerServer =
        reinterpret_cast<AutomationRegisterServerFunction>(dlsym(handle, AUTOMATION_REGISTER_SERVER_EXPORT));
    if (!registerServer) {
        std::fprintf(stderr, "%s: %s exports no %s\n", argv[0], argv[1], AUTOMATION_REGISTER_SERVER_EXPORT);
        return 1;
    }
    AutomationStatus status = registerServer();
    if (status != AUTOMATION_OK) {
        std::fprintf(stderr, "%s: registering %s failed (0x%08X)\n", argv[0], argv[1], static_cast<unsigned>(status));
        return 1;
    }
    std::printf("Registered %s\n", library.c_str());
    return 0;
}
