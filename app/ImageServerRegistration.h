#pragma once

#include "platform/Registry.h"

#include <filesystem>
#include <string>

// The library file of the image server in a program folder.
inline constexpr const char* ImageServerLibrary = "liblumexa.so";

// Makes the image server's identifier "Lumexa.clsLumexa" name the library of
// the program's own folder, so that the program never loads the server of
// another build or installation. Writes the registration only when the entry
// is missing or names another file (or class). False, with the reason in
// *problem, when the folder holds no server or the registry refuses the
// entry.
bool RegisterOwnImageServer(platform::Registry& registry, const std::filesystem::path& programFolder,
                            std::string* problem = nullptr);
