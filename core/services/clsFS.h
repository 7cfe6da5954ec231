#pragma once

#include "core/model/Variant.h"

#include <string>

// Stateless file-system services.
class clsFS {
public:
    // Both true: this platform has only the modern line.
    bool IsNT() const;
    bool IsXP() const;

    // A new empty file "Zbs<hex digits>.tmp" in the folder, created
    // exclusively; an empty folder becomes the temporary folder (and the
    // caller's variable receives it). The empty text when no file could be
    // made.
    std::string GetTempFile(std::string& path) const;

    // The temporary folder, ending in "/" (see modGlobal::TemporaryFolder).
    std::string GetTempPath() const;

    // This platform has no short path names: the path itself, as text.
    std::string ShortPath(const core::Variant& path) const;
};
