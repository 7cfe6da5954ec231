#pragma once

#include "platform/Registry.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Where the registry says an in-process automation server lives, in the
// classes root:
//   <progId>                         (default) description
//   <progId>\CLSID                   (default) class identifier
//   CLSID\<classId>                  (default) description
//   CLSID\<classId>\ProgID           (default) progId
//   CLSID\<classId>\InProcServer32   (default) full path of the library
namespace platform {

struct InProcServerRegistration {
    std::string progId;
    std::string classId; // "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}"
    std::string description;
    std::filesystem::path library;
};

// ERROR_SUCCESS when every entry was written, else the first failure.
long registerInProcServer(Registry& registry, const InProcServerRegistration& registration);

std::string inProcServerKey(std::string_view classId); // "CLSID\<classId>\InProcServer32"

struct InProcServerLocation {
    std::string classId;
    std::string library;
};

// Follows progId -> class identifier -> library path; on failure nullopt
// with the missing entry named in *error.
std::optional<InProcServerLocation> findInProcServer(const Registry& registry, std::string_view progId,
                                                     std::string* error = nullptr);

// The absolute path of the loaded library (or program) holding the address.
std::optional<std::filesystem::path> moduleFileContaining(const void* address);

} // namespace platform
