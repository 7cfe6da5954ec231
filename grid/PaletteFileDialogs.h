#pragma once

#include <cstdint>
#include <optional>
#include <string>

class QWidget;

// What the palette manager asks of an open or save dialog.
struct FileDialogRequest {
    // Flags as the dialogs number them.
    static constexpr int32_t OverwritePrompt = 2; // ask before replacing a file
    static constexpr int32_t HideReadOnly = 4;
    static constexpr int32_t CreatePrompt = 8192;
    static constexpr int32_t NoReadOnlyReturn = 32768;

    std::string title;
    // "description|pattern", as "Palette (*.Zbpal)|*.Zbpal".
    std::string filter;
    // Added to a name typed without one; no dot.
    std::string defaultExtension;
    // The name proposed in the name box.
    std::string fileName;
    int32_t flags = 0;
};

// The open and save dialogs of the palette manager; tests hand in paths.
class PaletteFileDialogs {
public:
    virtual ~PaletteFileDialogs() = default;
    // The chosen file's path; nothing when the user cancelled.
    virtual std::optional<std::string> OpenFileName(const FileDialogRequest& request, QWidget* owner) = 0;
    virtual std::optional<std::string> SaveFileName(const FileDialogRequest& request, QWidget* owner) = 0;
};

// The platform's file dialogs. Of the flags only OverwritePrompt has an
// effect: without it a save replaces a file without asking. Either refuses
// a FIFO, a device, a socket or a folder ("Not a regular file") before
// anything is asked about it.
class QtPaletteFileDialogs : public PaletteFileDialogs {
public:
    std::optional<std::string> OpenFileName(const FileDialogRequest& request, QWidget* owner) override;
    std::optional<std::string> SaveFileName(const FileDialogRequest& request, QWidget* owner) override;
};
