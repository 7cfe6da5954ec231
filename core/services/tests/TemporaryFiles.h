#pragma once

#include "core/services/modGlobal.h"

#include <filesystem>
#include <string>
#include <vector>

// The names of the files in the program's temporary folder, to show that an
// operation left none behind.
inline std::vector<std::string> temporaryFiles() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(modGlobal::TemporaryFolder()))
        names.push_back(entry.path().filename().string());
    return names;
}
