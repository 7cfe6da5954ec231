#pragma once

#include "platform/Outcome.h"
#include "platform/gui/Picture.h"

#include <cstdint>
#include <memory>
#include <string>

class clsMemMan;

// What the main window's commands use of the Portfolio page beyond the page
// contract (core/ui/DocumentPage.h), where the rest is: Dirty and
// PromptToSave (Save, Don't save or Cancel) of UnsavedDocumentPage, the
// selected item (GetSelectedItem, ItemName, AsArtWork) of
// PortfolioSelectionPage, Pattern of DesignTextPage, and Items,
// SetPortfolio, SetPortfolioName and GatherPortfolioWork of
// PortfolioDocumentPage.
class PortfolioPageMembers {
public:
    // ---- Items
    // Adds an item and selects it: from a page's picture (a thumbnail fitted
    // into 150 x 150 pixels, smoothly for art work) or, with AsImage, from
    // image text. An empty Caption names it "Untitled" (or "Untitled_1", ...).
    // A picture that cannot be used adds nothing and is reported (message
    // 10); one whose thumbnail the user stopped adds nothing either. True
    // when the item was added. The page takes it whether it was shown yet
    // or not.
    virtual bool AddItem(const platform::gui::Picture& DisplayPicture, const std::string& Pattern,
                         const std::string& Caption, bool AsImage, const std::string& Image, bool AsArtWork) = 0;
    // Deletes the item of slot Item, or the selected one for -1 (nothing
    // when none is selected); the items after it move up a slot. When an
    // item's picture cannot be moved nothing is deleted (message 10).
    virtual void DeleteItem(int16_t Item) = 0;
    // Empties the page.
    virtual void ClearPortfolio() = 0;
    // The thumbnail size: 0 small (75 pixels), 1 medium (100), 2 large (150),
    // 3 very large (250); any size scrolls the page back to its top.
    virtual void setThumbSize(int16_t size) = 0;
    // The thumbnail size in pixels, for every item.
    virtual void SetPicSize(int16_t Pixels) = 0;

    // ---- The document
    virtual std::string PortfolioName() const = 0;
    virtual void setDirty(bool value) = 0;
    // The items gathered into a portfolio document, their pictures
    // converted in a job that Escape stops: failed with the reason when an
    // item's picture cannot be converted (nothing is shown to the user),
    // cancelled when the user stopped it.
    virtual platform::Outcome<std::shared_ptr<clsMemMan>> GatherPortfolio() = 0;
    // The items gathered and written to a portfolio file at path (through
    // the atomic writer) in one job that Escape stops: done once written;
    // failed with the reason when an item's picture cannot be converted or
    // the file cannot be written (nothing is shown to the user); cancelled
    // when the user stopped it before the writing began: nothing is written
    // then. The page's name and unsaved state stay as they are.
    virtual platform::Outcome<> SavePortfolioFile(const std::string& path) = 0;
    // Fills the page from a portfolio document, replacing its items or, with
    // Merge, adding to them; a caption in use gets "_1", "_2", ... appended.
    // A store of another kind, or none of whose items can be read, is refused
    // (message 100, saying why), one that would give the page more than it
    // holds too (message 130, with the numbers), and either changes nothing;
    // an empty store empties the page.
    // Items whose values or pictures cannot be used are left out (message
    // 10, naming them). True unless refused or cancelled.
    virtual bool OpenPortfolio(clsMemMan& store, bool Merge) = 0;
    // The same for the portfolio file at path, which is read, as its items
    // are, in the job that Escape stops; a file that is no portfolio is
    // refused as a store of another kind is.
    virtual bool OpenPortfolioFile(const std::string& path, bool Merge) = 0;
    // Prints every item, pages of captioned thumbnails, on the printer the
    // user chooses in the "Print Portfolio" dialog (message 600 on failure).
    // However it ends, the status line then shows again what it showed.
    virtual void PrintPortfolio() = 0;

    // ---- Operations on an item that no command reaches yet
    // Its design to the Grid Design page, which is then shown.
    virtual void SendDesignToGrid(int16_t Slot) = 0;
    // Its design, one pixel per cell, or its picture, offered to the
    // picture-import dialog; the Grid Design page is shown when placed.
    virtual void ImportDesign(int16_t Slot) = 0;
    virtual void ImportArtWork(int16_t Slot) = 0;

protected:
    ~PortfolioPageMembers() = default;
};
