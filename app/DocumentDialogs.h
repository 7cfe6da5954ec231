#pragma once

#include "core/ui/ChosenFile.h"
#include "platform/Files.h"

#include <cstdint>
#include <string>

class QWidget;

// What one open or save dialog of the main window shows.
struct DocumentDialogRequest {
    // Flags, numbered as the dialogs number them.
    static constexpr int32_t OverwritePrompt = modMain::ChosenFileRules::OverwritePrompt;
    static constexpr int32_t HideReadOnly = 0x4; // no read-only choice (Qt offers none)
    static constexpr int32_t PathMustExist = modMain::ChosenFileRules::PathMustExist;
    static constexpr int32_t FileMustExist = modMain::ChosenFileRules::FileMustExist;
    static constexpr int32_t NoReadOnlyReturn = modMain::ChosenFileRules::NoReadOnlyReturn;
    static constexpr int32_t OpenFlags = FileMustExist | HideReadOnly;
    static constexpr int32_t SaveDocumentFlags = NoReadOnlyReturn | PathMustExist | OverwritePrompt;
    static constexpr int32_t ExportFlags = NoReadOnlyReturn | OverwritePrompt;

    bool save = false;
    std::string title;
    // The name proposed in the name box.
    std::string fileName;
    // Added to a name typed without an extension; no dot.
    std::string defaultExtension;
    // "description|patterns|...", see NameFiltersOf.
    std::string filter;
    // The filter shown first, from 1; 0 leaves it to the dialog.
    int32_t filterIndex = 0;
    int32_t flags = 0;
};

// What the user chose in a file dialog.
struct FileDialogChoice {
    // The name as the user gave it; "" when the user cancelled.
    std::string path;
    // The filter the user chose, from 1; 0 for the one the dialog showed
    // first.
    int32_t filterIndex = 0;
};

// Shows the dialog and gives what the user chose. Tests script the answers.
class FileDialogSeam {
public:
    virtual ~FileDialogSeam() = default;
    virtual FileDialogChoice Show(const DocumentDialogRequest& request, QWidget* owner) = 0;
};

// The platform's file dialog. The names it gives are as typed: the rules of
// extensions and flags are DocumentDialogs' own, so this dialog neither adds
// an extension, nor refuses a missing file, nor asks before replacing a file
// itself.
class QtFileDialog : public FileDialogSeam {
public:
    FileDialogChoice Show(const DocumentDialogRequest& request, QWidget* owner) override;
};

// The main window's file-name dialogs: each gives the chosen path, or ""
// when the user cancels (with no message). An open dialog takes the name as
// typed when that file exists. Otherwise a name without an extension gets
// the type of the filter chosen when it names one type (so an export
// written as "PNG" is a ".png" file, and a PNG), else the dialog's default
// extension. Every dialog refuses a name where a FIFO, a device, a socket
// or a folder is ("Not a regular file"), before anything else. The rules
// of the flags: an open dialog takes only an existing file; a save dialog
// refuses a file this user cannot write, refuses a folder that does not
// exist (document saves only) and asks before replacing a file; each
// refusal says why in the message dialog and shows the file dialog again.
class DocumentDialogs {
public:
    explicit DocumentDialogs(FileDialogSeam& seam, QWidget* owner = nullptr,
                             platform::WriteAccessCheck mayWrite = platform::writeAccessError);

    std::string OpenPicture();
    std::string OpenMosaic();
    std::string OpenPresentation();
    std::string OpenDesign();
    // A portfolio file, in an open dialog of the title given.
    std::string OpenPortfolio(const std::string& title);
    // Each proposes the name given (a document's path, an item's caption, or
    // nothing).
    std::string SaveMosaic(const std::string& Path);
    std::string SavePresentation(const std::string& Path);
    std::string SavePortfolio(const std::string& FileName);
    std::string SaveDesign(const std::string& FileName);
    std::string SavePicture(const std::string& FileName);
    // The PDF file a print goes to, proposing the one named (the printer's
    // last): asks before replacing a file, as every save does.
    std::string PrintToFile(const std::string& FileName);

    // One dialog with the rules of its flags.
    std::string Run(DocumentDialogRequest request);

private:
    // Whether the chosen path can be taken; says why not, or asks about
    // replacing a file (No refuses it).
    bool Accepts(const DocumentDialogRequest& request, const std::string& path);

    FileDialogSeam& seam_;
    QWidget* owner_;
    platform::WriteAccessCheck mayWrite_;
};
