#pragma once

#include <string>

namespace platform {

// Puts the text of a failure where the caller asked for it; a null error
// means the caller wants only the result.
inline void SetError(std::string* error, const std::string& text) {
    if (error)
        *error = text;
}

} // namespace platform
