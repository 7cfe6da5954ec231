#pragma once

#include "platform/Files.h"

#include <cstdint>
#include <optional>
#include <string>

// Design files: the design text exactly as a page gives it, one byte per
// character, as the file's whole content, with nothing of their own.

// A design's plain text is at most modMain::MaxDesignTextLength and packs
// smaller; a larger file is no design.
inline constexpr std::uintmax_t MaxDesignFileBytes = std::uintmax_t(4) << 20;

// The whole file; nothing for a file that is missing, unreadable, empty or
// larger than MaxDesignFileBytes. Only reads: a path naming no file creates
// none.
std::optional<std::string> ReadDesignFile(const std::string& path);

// Writes the text as the file's whole content through a temporary file
// renamed over the old one, so a failed write leaves the old file whole.
// False, with the reason in *error when given, on failure.
bool WriteDesignFile(const std::string& path, const std::string& text, std::string* error = nullptr,
                     const platform::WriteAccessCheck& mayWrite = platform::writeAccessError);
