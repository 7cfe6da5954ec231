#pragma once

#include "core/services/ImageServer.h"

#include <filesystem>
#include <memory>

// The image server the build made, registered by the build's registration
// tool into the given registry folder (not the test process's own), so a
// test can use the real server without changing what other tests see.
// nullptr when the build has no server.
std::shared_ptr<core::ImageServerConnection> builtImageServer(const std::filesystem::path& registryFolder);
