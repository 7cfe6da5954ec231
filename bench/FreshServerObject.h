#pragma once

// The image server as the program calls it: a new server object for every
// call, made from the library the build put beside the benchmark program.

#include "core/services/ImageServer.h"
#include "platform/AutomationClient.h"
#include "platform/ImageServerIdentity.h"

#include <filesystem>
#include <string>

class FreshServerObject : public core::ImageServerConnection {
public:
    std::string call(std::string_view method, std::span<const platform::AutomationValue> arguments) override {
        static const std::string library =
            (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "liblumexa.so").string();
        return platform::createObjectFromLibrary(library, lumexa::kClassId).call(method, arguments);
    }
};
