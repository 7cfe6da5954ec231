/*
 * Runs a chosen path through the checks in a fixed order and stops at the first that refuses,
 * showing its message. Special files go first, then the existence flags, and only for a save over
 * an existing file the read-only test and the replace question.
 */
#include "core/ui/ChosenFile.h"

#include "core/ui/modMainMessages.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace modMain {

namespace {

constexpr char kLineEnd = '\r'; // message lines end in a lone carriage return

bool refuseChoice(const ChosenFileRules& rules, const std::string& message) {
    MessageDialog(message, rules.title, true, false);
    return false;
}

} // namespace

bool AcceptsChosenFile(const ChosenFileRules& rules, const std::string& path) {
    std::error_code error;
    const fs::path chosen(path);
    if (platform::isSpecialFile(chosen))
        return refuseChoice(rules, path + kLineEnd + std::string(platform::kNotRegularFile) + "." + kLineEnd +
                                       "Try again with a different file name.");
    // With the error argument a failed lookup gives false instead of throwing, and so counts as
    // not found.
    if ((rules.flags & ChosenFileRules::FileMustExist) && !fs::is_regular_file(chosen, error))
        return refuseChoice(rules,
                            path + kLineEnd + "File not found." + kLineEnd + "Check the file name and try again.");
    // A bare name such as "a.txt" has an empty parent, so the current folder is tested instead.
    if ((rules.flags & ChosenFileRules::PathMustExist) &&
        !fs::is_directory(chosen.parent_path().empty() ? fs::path(".") : chosen.parent_path(), error))
        return refuseChoice(rules,
                            path + kLineEnd + "Path does not exist." + kLineEnd + "Check the path and try again.");
    if (!rules.save || !fs::exists(chosen, error))
        return true;
    // Comes before the question, so that nobody is asked to replace a file that is then refused.
    if ((rules.flags & ChosenFileRules::NoReadOnlyReturn) && rules.mayWrite(chosen) != 0)
        return refuseChoice(rules, path + kLineEnd + "This file is set to read-only." + kLineEnd +
                                       "Try again with a different file name.");
    if (rules.flags & ChosenFileRules::OverwritePrompt)
        return MessageDialog(path + " already exists." + kLineEnd + "Do you want to replace it?", rules.title, false,
                             true);
    return true;
}

} // namespace modMain
