#pragma once

#include "platform/Files.h"

#include <cstdint>
#include <string>

// What every file dialog of the program asks of the name the user chose,
// once the dialog has closed: the same rules, refusals and question for a
// document, a picture, a print's file or a palette.
namespace modMain {

struct ChosenFileRules {
    // Flags, numbered as the dialogs number them.
    static constexpr int32_t OverwritePrompt = 0x2;     // ask before replacing a file
    static constexpr int32_t PathMustExist = 0x800;     // the folder must exist
    static constexpr int32_t FileMustExist = 0x1000;    // only an existing file
    static constexpr int32_t NoReadOnlyReturn = 0x8000; // refuse a file that cannot be written

    bool save = false;
    // The dialog's title, which its messages carry.
    std::string title;
    int32_t flags = 0;
    platform::WriteAccessCheck mayWrite = platform::writeAccessError;
};

// Whether the chosen path can be taken. A FIFO, a device, a socket or a
// folder never is ("Not a regular file"), before anything is asked about it:
// a FIFO would keep its reader waiting for a writer, and a save would
// replace a device with a plain file. Then the flags' rules; a refusal says
// why in the message dialog, and a file a save would replace is asked about
// (No refuses it).
bool AcceptsChosenFile(const ChosenFileRules& rules, const std::string& path);

} // namespace modMain
