/*
 * Writes and follows the registry entries that lead from a programmatic identifier to a server's
 * library, and finds the file a loaded address belongs to. findInProcServer reads two of the
 * entries registerInProcServer writes, and both build the library's key with inProcServerKey so
 * that they agree.
 */
#include "platform/AutomationRegistration.h"

#include <dlfcn.h>

namespace platform {

namespace {

long setDefault(Registry& registry, const std::string& key, const std::string& text) {
    return registry.setValue(HKEY_CLASSES_ROOT, key, "", RegistryValue{REG_SZ, text});
}

// A missing value, one of another type and an empty text all give nullopt, so callers treat them
// alike.
std::optional<std::string> readDefault(const Registry& registry, const std::string& key) {
    RegistryValue value;
    if (registry.queryValue(HKEY_CLASSES_ROOT, key, "", value) != ERROR_SUCCESS || value.type != REG_SZ ||
        value.data.empty())
        return std::nullopt;
    return value.data;
}

} // namespace

std::string inProcServerKey(std::string_view classId) { return "CLSID\\" + std::string(classId) + "\\InProcServer32"; }

// Stops at the first failure and leaves earlier entries written: if the third fails, two remain.
// The library path comes last.
long registerInProcServer(Registry& registry, const InProcServerRegistration& registration) {
    const std::string classKey = "CLSID\\" + registration.classId;
    const std::pair<std::string, std::string> entries[] = {
        {registration.progId, registration.description},
        {registration.progId + "\\CLSID", registration.classId},
        {classKey, registration.description},
        {classKey + "\\ProgID", registration.progId},
        {inProcServerKey(registration.classId), registration.library.string()},
    };
    for (const auto& [key, text] : entries)
        if (long status = setDefault(registry, key, text); status != ERROR_SUCCESS)
            return status;
    return ERROR_SUCCESS;
}

std::optional<InProcServerLocation> findInProcServer(const Registry& registry, std::string_view progId,
                                                     std::string* error) {
    auto fail = [&](const std::string& text) -> std::optional<InProcServerLocation> {
        if (error)
            *error = text;
        return std::nullopt;
    };
    // The first lookup yields the class identifier, from which the second key is built.
    auto classId = readDefault(registry, std::string(progId) + "\\CLSID");
    if (!classId)
        return fail("\"" + std::string(progId) + "\" is not registered");
    auto library = readDefault(registry, inProcServerKey(*classId));
    if (!library)
        return fail("no in-process server is registered for " + *classId);
    return InProcServerLocation{*classId, *library};
}

std::optional<std::filesystem::path> moduleFileContaining(const void* address) {
    Dl_info info{};
    // dladdr returns 0 when no loaded module holds the address.
    if (!dladdr(address, &info) || !info.dli_fname || !*info.dli_fname)
        return std::nullopt;
    std::error_code ec;
    // Resolves symbolic links and needs an existing file; with `ec` a failure becomes nullopt
    // instead of an exception.
    auto path = std::filesystem::canonical(info.dli_fname, ec);
    if (ec)
        return std::nullopt;
    return path;
}

} // namespace platform
