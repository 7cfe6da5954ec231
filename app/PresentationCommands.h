#pragma once

#include <cstdint>
#include <functional>
#include <string>

class DocumentDialogs;
class PresentationPageMembers;

namespace modMain {
class DocumentPage;
class MainWindowPages;
} // namespace modMain

// The main window's commands for the presentation of the Presentation page:
// Open and Save, and "Watermark...". Menu items and page events run the same
// commands, so each checks what it needs itself. Without a Presentation page
// every command does nothing.
class PresentationCommands {
public:
    struct Services {
        modMain::MainWindowPages& window;
        // The page of a tab (PageTab); nullptr for none.
        std::function<modMain::DocumentPage*(int16_t tab)> page;
        DocumentDialogs& dialogs;
    };

    explicit PresentationCommands(Services services);

    // Asks for a presentation file after the unsaved-changes question and
    // opens it.
    void OpenPresentation();
    // Reads the file into the Presentation page and shows the page; only a
    // file that was read names the presentation and shows the page.
    void OPenPresentationFromFile(const std::string& Presentation);
    // Saves the presentation under a name asked for: true only when the file
    // was written.
    bool PresentationSave();
    // Stamps watermarks on the presentation's picture; nothing without one.
    void Watermark();

    // Presentation > "Watermark...": on the Presentation page with a picture.
    bool WatermarkEnabled(int16_t shownTab) const;
    // Save > "Presentation...": the presentation has a picture.
    bool HasPicture() const;

private:
    modMain::DocumentPage* Page() const;
    PresentationPageMembers* Members() const;

    Services services_;
};
