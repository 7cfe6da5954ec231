/*
 * Answers file-system questions through modGlobal and the platform layer; GetTempFile also turns
 * exceptions into the empty text.
 */
#include "core/services/clsFS.h"

#include "core/services/modGlobal.h"
#include "platform/Files.h"

using core::Variant;

bool clsFS::IsNT() const { return modGlobal::IsNT(); }

bool clsFS::IsXP() const { return IsNT(); }

std::string clsFS::GetTempFile(std::string& path) const {
    try {
        // Filled in before the file is made, so the caller's variable holds the temporary folder
        // even when creation fails.
        if (path.empty())
            path = GetTempPath();
        auto name = platform::createUniqueFile(path, "Zbs", ".tmp");
        return name ? name->string() : std::string();
    } catch (const std::exception&) {
        return "";
    }
}

std::string clsFS::GetTempPath() const { return modGlobal::TemporaryFolder(); }

std::string clsFS::ShortPath(const Variant& path) const { return path.toString(); }
