/*
 * Logs what document commands ask of a page or a file dialog, and hands back results that the test
 * sets in public fields. Requests pass through note(), which puts the page's own name in front, so
 * one vector shows the order of calls across pages and dialogs. Mosaic and Presentation share
 * written() and read() for their outcomes, while Portfolio answers in its own way and really
 * writes a small store to disk. The vector is held by reference, so it must outlive each fake
 * built on it.
 */
#pragma once

#include "FileCommandFakes.h"
#include "app/DocumentDialogs.h"
#include "artwork/presentation/PresentationPageMembers.h"
#include "core/model/clsMemMan.h"
#include "core/ui/DocumentPage.h"
#include "mosaic/MosaicPageMembers.h"
#include "mosaic/portfolio/PortfolioPageMembers.h"

#include <QWidget>
#include <deque>
#include <functional>
#include <string>
#include <vector>

// What the document commands' tests stand on: pages of the three documents
// with scripted unsaved changes, answers to the save question and outcomes
// of their reads and writes, and a file dialog that answers from a script.
// Every call goes into one log, as "<name> <call>" ("Mosaic SaveMosaic
// /t/a.vjMos", "dialog Save mosaic").

using DocumentLog = std::vector<std::string>;

// A page with a document: the page contract, unsaved changes and a picture.
class FakeDocumentPageBase : public QWidget, public modMain::DocumentPage, public modMain::UnsavedDocumentPage {
public:
    // The parameter hides the field of the same name: it fills name_, the fixed log prefix, while
    // the field name, the document's name, starts empty.
    FakeDocumentPageBase(std::string name, DocumentLog& log) : name_(std::move(name)), log_(log) {}

    QWidget& PageWidget() override { return *this; }
    void Initialize() override {}
    bool Terminate() override { return true; }
    void ToolTopSelect(int32_t) override {}
    void SetBackColor(int32_t) override {}
    platform::gui::Picture Workpicture() override { return picture; }
    bool WorkpictureIsArtWork() const override { return true; }
    // Follows picture, so a test gives the page work by setting that field; opening or clearing a
    // document here does not change it.
    bool HasWork() const override { return !picture.isEmpty(); }

    bool Dirty() const override { return dirty; }
    // Only logs and returns the scripted answer. Nothing is saved and dirty stays as it was,
    // whatever the answer, so a save shows in the log only if the caller asks for one.
    modMain::SaveAnswer PromptToSave() override {
        note("PromptToSave");
        return answer;
    }

    bool dirty = false;
    // A test that expects a command to go on past the question has to set another answer first.
    modMain::SaveAnswer answer = modMain::SaveAnswer::Cancel;
    bool writeSucceeds = true;
    bool readSucceeds = true;
    // The document's name, often a path. It changes as documents are opened, saved or renamed,
    // unlike name_, which stays the same in the log.
    std::string name;
    platform::gui::Picture picture;

protected:
    // Can be const although it appends, because the log is held by reference and is not part of
    // the page's own state.
    void note(const std::string& call) const { log_.push_back(name_ + " " + call); }

    // A write or read as the pages do them: only one that succeeds names the
    // document and clears its unsaved changes.
    bool written(const std::string& call, const std::string& path) {
        // Logged before the outcome is looked at, so a write scripted to fail still leaves its
        // line; name and dirty then keep their old values.
        note(call + " " + path);
        if (writeSucceeds) {
            name = path;
            dirty = false;
        }
        return writeSucceeds;
    }
    bool read(const std::string& call, const std::string& path) {
        // As with a write, the attempt is logged even when it fails. The picture is left alone, so
        // HasWork() gives the same answer before and after.
        note(call + " " + path);
        if (readSucceeds) {
            name = path;
            dirty = false;
        }
        return readSucceeds;
    }

private:
    std::string name_;
    DocumentLog& log_;
};

class FakeMosaicPage : public FakeDocumentPageBase, public MosaicPageMembers {
public:
    explicit FakeMosaicPage(DocumentLog& log) : FakeDocumentPageBase("Mosaic", log) {}

    bool OpenMosaic(const std::string& Path) override { return read("OpenMosaic", Path); }
    bool SaveMosaic(const std::string& Path) override { return written("SaveMosaic", Path); }
    // Cannot be made to fail, and resets only the name and the unsaved changes; size, counts and
    // current tile keep what the test gave them.
    void NewMosaic() override {
        note("NewMosaic");
        name = "Untitled";
        dirty = false;
    }
    std::string MosaicName() const override { return name; }
    // Renames without clearing dirty, so a rename alone does not pass for a save.
    void SetMosaicName(const std::string& Path) override {
        note("SetMosaicName " + Path);
        name = Path;
    }
    float MosaicWidth() const override { return width; }
    float MosaicHeight() const override { return height; }
    void MosaicSize(float MosaicWidth, float MosaicHeight) override {
        // The casts cut off fractions in the log only: a width of 6000.7 is logged as 6000, while
        // the field keeps the full value.
        note("MosaicSize " + std::to_string(static_cast<int>(MosaicWidth)) + " " +
             std::to_string(static_cast<int>(MosaicHeight)));
        width = MosaicWidth;
        height = MosaicHeight;
    }
    void FitToChildren() override { note("FitToChildren"); }
    void UpdateGrid() override { note("UpdateGrid"); }
    bool AddItem(const platform::gui::Picture&, bool) override {
        // Reports success without raising parents or children; a test that needs the counts to
        // move must set them.
        note("AddItem");
        return true;
    }
    int16_t Parents() const override { return parents; }
    int16_t Children() const override { return children; }
    int16_t CurrentParent() const override { return currentParent; }
    std::string CurrentID() const override { return currentID; }
    int16_t CurrentChildren() const override { return currentChildren; }
    int16_t CurrentTile() const override { return currentTile; }
    int16_t AddTile(const std::string& ID) override {
        note("AddTile " + ID);
        // The same result for any ID, and currentTile does not change.
        return -1;
    }
    void ShowChildren(const std::string& ID) override { note("ShowChildren " + ID); }
    void ResetChildren(const std::string& ID) override { note("ResetChildren " + ID); }
    void ChildrenToFront(const std::string& ID) override { note("ChildrenToFront " + ID); }
    void ChildrenToBack(const std::string& ID) override { note("ChildrenToBack " + ID); }
    void DeleteChildren(const std::string& ID) override { note("DeleteChildren " + ID); }
    void DeleteParent(const std::string& ID) override { note("DeleteParent " + ID); }
    void TileToFront(int16_t Tile) override { note("TileToFront " + std::to_string(Tile)); }
    void TileToBack(int16_t Tile) override { note("TileToBack " + std::to_string(Tile)); }
    void RotateCurrentTileClockWise() override { note("RotateCurrentTileClockWise"); }
    void RotateCurrentTileAntiClockWise() override { note("RotateCurrentTileAntiClockWise"); }
    void FlipCurrentTile() override { note("FlipCurrentTile"); }
    void FlopCurrentTile() override { note("FlopCurrentTile"); }
    void CloneTile() override { note("CloneTile"); }
    void DeleteCurrentTile() override { note("DeleteCurrentTile"); }

    float width = 6000;
    float height = 6000;
    // This field and the five below are scripted: the tile and parent commands above log their
    // call and leave them alone, so a test sets up a selection by writing to them.
    int16_t parents = -1;
    int16_t children = 0;
    int16_t currentParent = -1;
    std::string currentID;
    int16_t currentChildren = 0;
    int16_t currentTile = -1;
};

class FakePresentationPage : public FakeDocumentPageBase, public PresentationPageMembers {
public:
    explicit FakePresentationPage(DocumentLog& log) : FakeDocumentPageBase("Presentation", log) {}

    void setAsArtWork(bool) override {}
    void setWorkpicture(const platform::gui::Picture&) override {}
    // Succeeds without a log line, as do the two setters above, so tests cannot see from the log
    // that these were called.
    bool Apply() override { return true; }
    void Watermark() override { note("Watermark"); }
    std::string PresentationName() const override { return name; }
    void setPresentationName(const std::string& path) override {
        note("setPresentationName " + path);
        name = path;
    }
    bool SavePresentation(const std::string& Path) override { return written("SavePresentation", Path); }
    bool OpenPresentation(const std::string& Path) override { return read("OpenPresentation", Path); }
};

// Differs from the other two pages: its open and save methods never change name and never clear
// dirty. A caller that wants either has to use SetPortfolioName or setDirty, and both calls then
// show in the log.
class FakePortfolioPage : public FakeDocumentPageBase,
                          public modMain::PortfolioSelectionPage,
                          public modMain::PortfolioDocumentPage,
                          public PortfolioPageMembers {
public:
    explicit FakePortfolioPage(DocumentLog& log) : FakeDocumentPageBase("Portfolio", log) {}

    int32_t GetSelectedItem() const override { return selected; }
    bool AsArtWork() const override { return false; }
    std::string ItemName() const override { return {}; }

    // Logs how many entries the store has and keeps nothing of it, so items stays as the test set
    // it.
    void SetPortfolio(clsMemMan& store) override { note("SetPortfolio " + entries(store)); }
    void SetPortfolioName(const std::string& path) override {
        note("SetPortfolioName " + path);
        name = path;
    }
    int32_t Items() const override { return items; }
    modMain::PortfolioWork GatherPortfolioWork() const override { return {}; }

    bool AddItem(const platform::gui::Picture&, const std::string&, const std::string&, bool, const std::string&,
                 bool) override {
        return true;
    }
    void DeleteItem(int16_t Item) override { note("DeleteItem " + std::to_string(Item)); }
    void ClearPortfolio() override { note("ClearPortfolio"); }
    void setThumbSize(int16_t size) override { note("setThumbSize " + std::to_string(size)); }
    void SetPicSize(int16_t) override {}
    std::string PortfolioName() const override { return name; }
    void setDirty(bool value) override {
        // Logged even when the value is already the current one.
        note(std::string("setDirty ") + (value ? "true" : "false"));
        dirty = value;
    }
    platform::Outcome<std::shared_ptr<clsMemMan>> GatherPortfolio() override {
        // Neither logged nor scripted: each call reports a cancelled job and yields no store.
        return platform::Outcome<std::shared_ptr<clsMemMan>>::Cancelled();
    }
    // A store with the header alone written to path; failed, with a
    // reason, unless writeSucceeds.
    platform::Outcome<> SavePortfolioFile(const std::string& path) override {
        // The path is left out of this line, unlike the saves of the other pages.
        note("SavePortfolioFile");
        // Returns before the store is made, so a scripted failure leaves a file already at path
        // untouched.
        if (!writeSucceeds)
            return platform::Outcome<>::Failed("item 2 has no picture");
        clsMemMan store;
        // Five columns, to match the five values of the header set next.
        store.Columns(5);
        store.SetVariable("$$Header$$", {core::Variant("Portfolio"), core::Variant("1.0"), core::Variant(""),
                                         core::Variant(0), core::Variant(0)});
        // A real write, so it can fail even with writeSucceeds true, for example on a path that
        // cannot be written; the reason is then the store's own text.
        if (!store.Cache(path))
            return platform::Outcome<>::Failed(store.ErrorText());
        return platform::Outcome<>::Done();
    }
    bool OpenPortfolio(clsMemMan& store, bool Merge) override {
        note(std::string("OpenPortfolio ") + (Merge ? "merge " : "replace ") + entries(store));
        // A merge that succeeds leaves unsaved changes. A replace does not clear dirty, and a
        // failed call changes nothing.
        if (readSucceeds && Merge)
            dirty = true;
        return readSucceeds;
    }
    bool OpenPortfolioFile(const std::string& path, bool Merge) override {
        // The log line has the mode before the path, and the file itself is not read, so the path
        // need not exist.
        note(std::string("OpenPortfolioFile ") + (Merge ? "merge " : "replace ") + path);
        if (readSucceeds && Merge)
            dirty = true;
        return readSucceeds;
    }
    void PrintPortfolio() override { note("PrintPortfolio"); }
    void SendDesignToGrid(int16_t) override {}
    void ImportDesign(int16_t) override {}
    void ImportArtWork(int16_t) override {}

    int32_t selected = -1;
    // Not lowered by DeleteItem or ClearPortfolio, which only log.
    int32_t items = 0;

private:
    // Adds one to VariableCount(), so a store that reports 0 is logged as "1 entries"; the wording
    // does not change for one.
    static std::string entries(clsMemMan& store) { return std::to_string(store.VariableCount() + 1) + " entries"; }
};

// Answers the file dialogs with the paths given, in order, then cancels;
// each dialog goes into the log as "dialog <title>".
class LoggedFileDialog : public ScriptedFileDialog {
public:
    explicit LoggedFileDialog(DocumentLog& log) : log_(log) {}

    FileDialogChoice Show(const DocumentDialogRequest& request, QWidget* parent) override {
        // Logged before the script is asked, so a dialog that ends up cancelled is in the log too.
        log_.push_back("dialog " + request.title);
        return ScriptedFileDialog::Show(request, parent);
    }

private:
    DocumentLog& log_;
};
