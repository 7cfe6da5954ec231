#pragma once

#include "platform/gui/Picture.h"

#include <string>

// What the main window's commands need of the Presentation page beyond the
// page contract (core/ui/DocumentPage.h); its unsaved document is the
// UnsavedDocumentPage capability.
class PresentationPageMembers {
public:
    // Whether the source is art work (scaled smoothly) rather than a grid
    // design; set before the source.
    virtual void setAsArtWork(bool value) = 0;
    // The picture to present; the caller renders it with Apply.
    virtual void setWorkpicture(const platform::gui::Picture& picture) = 0;
    // Frames the source with the settings on show and shows it; true when
    // it was shown. A failure keeps the picture on show and reports message
    // 10; a framing the user stopped gives up the picture given since the
    // last framing (setAsArtWork, setWorkpicture). The page takes a picture
    // whether it was shown yet or not.
    virtual bool Apply() = 0;
    // Stamps watermarks on the source in the watermark dialog.
    virtual void Watermark() = 0;
    // The open document's path ("" while untitled); setting it names the
    // presentation on the status line.
    virtual std::string PresentationName() const = 0;
    virtual void setPresentationName(const std::string& path) = 0;
    // Writes the presentation file as a job; false, after message 320, when
    // it could not be written, and without a word when the user stopped it
    // (either way the old file, the name and the unsaved changes stay).
    virtual bool SavePresentation(const std::string& Path) = 0;
    // Reads a presentation file into the page, shown yet or not, and renders
    // it; false, after message 300, when the file holds no presentation or
    // one whose picture cannot be read or framed (the page unchanged, its
    // name too).
    virtual bool OpenPresentation(const std::string& Path) = 0;

protected:
    ~PresentationPageMembers() = default;
};
