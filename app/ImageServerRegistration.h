#pragma once

#include "platform/AutomationClient.h"
#include "platform/Registry.h"

#include <filesystem>
#include <string>

// Makes the image server's identifier "Lumexa.clsLumexa" name the library of
// the program's own folder, so that other programs find the server this
// program brings. Writes the registration only when the entry is missing or
// names another file (or class). False, with the reason in *problem, when
// the folder holds no server or the registry refuses the entry.
bool RegisterOwnImageServer(platform::Registry& registry, const std::filesystem::path& programFolder,
                            std::string* problem = nullptr);

// The program's image server from its start to its end: every server object
// the program makes is one of the library in its own folder, whatever the
// registry holds or allows (a read-only or full settings folder, one that
// cannot be made), so it never loads the server of another build or
// installation; and the registry names that library too where it allows
// (RegisterOwnImageServer), for other programs. A registration the registry
// refuses is only reported, in *problem; it changes nothing for the program.
class ProgramImageServer {
public:
    ProgramImageServer(platform::Registry& registry, const std::filesystem::path& programFolder,
                       std::string* problem = nullptr);

private:
    platform::ProcessServerRegistration own_;
};
