/*
 * Registers the image server library of the program's own folder and, through ProgramImageServer,
 * makes the program itself use that folder's library. The folder is put in force first and the
 * result of the registration is not tested, so a refused registration does not undo it.
 */
#include "app/ImageServerRegistration.h"

#include "core/services/ImageServer.h"
#include "platform/AutomationRegistration.h"
#include "platform/ImageServerIdentity.h"

namespace {

bool fail(std::string* problem, const std::string& text) {
    if (problem)
        *problem = text;
    return false;
}

// Compares the files, not the spelling of their paths, so a link to the library matches. A
// registered file that no longer exists gives false, which leads to a new registration.
bool sameFile(const std::filesystem::path& registered, const std::filesystem::path& own) {
    std::error_code error;
    return std::filesystem::equivalent(registered, own, error) && !error;
}

} // namespace

bool RegisterOwnImageServer(platform::Registry& registry, const std::filesystem::path& programFolder,
                            std::string* problem) {
    std::error_code error;
    // canonical fails unless the file exists, so this also detects a missing library.
    const auto library = std::filesystem::canonical(programFolder / lumexa::kLibraryFile, error);
    if (error)
        return fail(problem, "no image server in " + programFolder.string());
    if (const auto found = platform::findInProcServer(registry, lumexa::kProgId))
        if (found->classId == lumexa::kClassId && sameFile(found->library, library))
            return true;
    const long status =
        platform::registerInProcServer(registry, {lumexa::kProgId, lumexa::kClassId, lumexa::kDescription, library});
    if (status != platform::ERROR_SUCCESS)
        return fail(problem, "cannot register the image server in " + registry.folder().string() + " (error " +
                                 std::to_string(status) + ")");
    return true;
}

ProgramImageServer::ProgramImageServer(platform::Registry& registry, const std::filesystem::path& programFolder,
                                       std::string* problem)
    : own_(core::UseImageServerInFolder(programFolder)) {
    RegisterOwnImageServer(registry, programFolder, problem);
}
