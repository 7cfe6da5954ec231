#pragma once

#include "core/services/ImageServer.h"
#include "platform/Registry.h"

#include <filesystem>
#include <memory>

namespace testsupport {

// The image server the build made ($TESSELO_BUILD_BIN), registered by the
// build's registration tool into a registry folder: by default this test
// process's own, so that the program's code finds it by its identifier.
// False, failing the running test with the reason, when the build has no
// server or the registration fails. (Test targets that use it depend on the
// targets lumexa and lumexa-register.)
bool registerBuiltImageServer(const std::filesystem::path& registryFolder = platform::Registry::defaultFolder());

// The built server registered into a registry folder of the test's own, so
// a test can call the real server without changing what other tests see;
// nullptr, failing the running test, when it cannot be registered.
std::shared_ptr<core::ImageServerConnection> builtImageServer(const std::filesystem::path& registryFolder);

} // namespace testsupport
