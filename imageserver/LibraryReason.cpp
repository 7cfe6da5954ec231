/*
 * Edits one copy of the message in a fixed order: prefix, source location, quoted details, outer
 * spaces and last the capital, which must fall on the first character left.
 */
#include "imageserver/LibraryReason.h"

#include <Magick++.h>
#include <cctype>
#include <regex>

namespace lumexa {

std::string libraryReason(std::string_view message) {
    std::string reason(message);
    // Magick++ puts the client's name (the process's) in front.
    if (const char* client = MagickCore::GetClientName(); client && *client) {
        const std::string prefix = std::string(client) + ": ";
        if (reason.starts_with(prefix))
            reason.erase(0, prefix.size());
    }
    static const std::regex location(R"( @ [a-z]+/[^ /]+/[^ /]+/[0-9]+)");
    static const std::regex emptyDetail(R"( ?`')");
    static const std::regex detail(R"(`([^`']*)')");
    reason = std::regex_replace(reason, location, "");
    // Goes before the next replacement, whose pattern also matches an empty detail and would turn
    // it into a bare pair of double quotes.
    reason = std::regex_replace(reason, emptyDetail, "");
    reason = std::regex_replace(reason, detail, "\"$1\"");
    const size_t begin = reason.find_first_not_of(' ');
    // A text of spaces alone is erased whole, so the result can be empty.
    reason.erase(0, begin == std::string::npos ? reason.size() : begin);
    while (!reason.empty() && reason.back() == ' ')
        reason.pop_back();
    if (!reason.empty())
        reason.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(reason.front())));
    return reason;
}

} // namespace lumexa
