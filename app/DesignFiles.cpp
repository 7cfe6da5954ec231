/*
 * Reads and writes a design file whole, through the platform's file functions; an empty file reads
 * as no design, like one that cannot be read.
 */
#include "app/DesignFiles.h"

std::optional<std::string> ReadDesignFile(const std::string& path) {
    std::optional<std::string> text = platform::readWholeFile(path, nullptr, MaxDesignFileBytes);
    if (!text || text->empty())
        return std::nullopt;
    return text;
}

bool WriteDesignFile(const std::string& path, const std::string& text, std::string* error,
                     const platform::WriteAccessCheck& mayWrite) {
    return platform::writeFileAtomically(path, text, error, mayWrite);
}
