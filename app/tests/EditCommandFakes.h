/*
 * Stands in for any page that edit commands work on, by taking on the Mosaic, Portfolio and
 * Presentation members in one class. Calls reach note(), which either throws for the call named in
 * failOn or logs it, and methods that can refuse then return takes. Since most methods note first
 * and change fields after, a call that throws leaves those fields as they were. Members outside
 * the edit commands' reach return fixed values and log nothing. The log is held by reference and
 * must outlive the page.
 */
#pragma once

#include "FileCommandFakes.h"
#include "artwork/presentation/PresentationPageMembers.h"
#include "mosaic/MosaicPageMembers.h"
#include "mosaic/portfolio/PortfolioPageMembers.h"

#include <stdexcept>

// A page of the edit commands' tests: everything the file commands' page
// has, the Mosaic, Portfolio and Presentation members the Send to commands
// use, and the events that run edit commands. What the commands ask of it
// goes into the shared log ("Grid SetWorkpicture 8x8"); the call named in
// failOn throws instead. It takes what is sent to it (art work made, a
// parent or item added, a picture framed) unless takes is false, as when
// the user stopped the job or it was refused.
class EditPage : public CommandPage,
                 public MosaicPageMembers,
                 public PresentationPageMembers,
                 public PortfolioPageMembers {
    Q_OBJECT

public:
    // The name is copied to the base, not moved, because name_ still needs it afterwards.
    EditPage(std::string name, std::vector<std::string>& log) : CommandPage(name, log), name_(name), log_(log) {}

    // The grid's members.
    bool CanUndo() const override { return canUndo; }
    bool CanRedo() const override { return canRedo; }
    // Only logs; canUndo and canRedo stay as the test set them.
    void StepThruHistory(int32_t Where) override { note("StepThruHistory " + std::to_string(Where)); }
    int32_t CurrentColor() const override { return drawingColor; }
    void SetColor(int32_t Color) override {
        note("SetColor " + std::to_string(Color));
        drawingColor = Color;
    }
    // Makes a white picture of the asked size whatever the color, which appears only in the log.
    // It succeeds even when takes is false.
    bool CreateNewGrid(int16_t& width, int16_t& height, int32_t& color) override {
        note("CreateNewGrid " + std::to_string(width) + " " + std::to_string(height) + " " + std::to_string(color));
        gridWidth = width;
        gridHeight = height;
        picture = solidPicture(width, height, QColor(Qt::white));
        return true;
    }
    bool SetWorkpicture(const platform::gui::Picture& value) override {
        note("SetWorkpicture " + size(value));
        picture = value;
        // Not governed by takes; only failOn can make this call fail.
        return true;
    }
    void Commit() override { note("Commit"); }

    // The design text's and the Art Work page's.
    void SetPattern(const std::string& text) override {
        // Logs the length to keep lines short; the full text is in pattern for a test to compare.
        note("SetPattern " + std::to_string(text.size()) + " bytes");
        pattern = text;
    }
    bool TakePattern(const std::string& text) override {
        // Logs as SetPattern, so that is the name to give failOn. The text is stored even when
        // takes is false and the call reports a refusal.
        SetPattern(text);
        return takes;
    }
    void ApplyEffects() override { note("ApplyEffects"); }
    bool MakeArtWork(const std::string& text) override {
        SetPattern(text);
        // Runs after the pattern is stored, so failing on "ApplyEffects" leaves the new pattern in
        // place. MakeArtWork itself is never logged and cannot be named in failOn.
        ApplyEffects();
        return takes;
    }

    // The Mosaic page's.
    bool AddItem(const platform::gui::Picture& pic, bool AsArtWork) override {
        // Shares its first word with the Portfolio page's AddItem, so failOn set to "AddItem"
        // stops both.
        note("AddItem " + size(pic) + (AsArtWork ? " art work" : " design"));
        return takes;
    }
    bool OpenMosaic(const std::string&) override { return false; }
    bool SaveMosaic(const std::string&) override { return false; }
    void NewMosaic() override {}
    std::string MosaicName() const override { return {}; }
    void SetMosaicName(const std::string&) override {}
    float MosaicWidth() const override { return 0; }
    float MosaicHeight() const override { return 0; }
    void MosaicSize(float, float) override {}
    void FitToChildren() override {}
    void UpdateGrid() override {}
    int16_t Parents() const override { return -1; }
    int16_t Children() const override { return 0; }
    int16_t CurrentParent() const override { return -1; }
    std::string CurrentID() const override { return {}; }
    int16_t CurrentChildren() const override { return 0; }
    int16_t CurrentTile() const override { return -1; }
    int16_t AddTile(const std::string&) override { return -1; }
    void ShowChildren(const std::string&) override {}
    void ResetChildren(const std::string&) override {}
    void ChildrenToFront(const std::string&) override {}
    void ChildrenToBack(const std::string&) override {}
    void DeleteChildren(const std::string&) override {}
    void DeleteParent(const std::string&) override {}
    void TileToFront(int16_t) override {}
    void TileToBack(int16_t) override {}
    void RotateCurrentTileClockWise() override {}
    void RotateCurrentTileAntiClockWise() override {}
    void FlipCurrentTile() override {}
    void FlopCurrentTile() override {}
    void CloneTile() override {}
    void DeleteCurrentTile() override {}

    // The Portfolio page's.
    bool AddItem(const platform::gui::Picture& DisplayPicture, const std::string& Pattern, const std::string& Caption,
                 bool AsImage, const std::string& Image, bool AsArtWork) override {
        // The texts are quoted so that an empty pattern, caption or image still shows in the line.
        note("AddItem " + size(DisplayPicture) + " \"" + Pattern + "\" \"" + Caption + "\" " + flag(AsImage) + " \"" +
             Image + "\" " + flag(AsArtWork));
        return takes;
    }
    void DeleteItem(int16_t) override {}
    void ClearPortfolio() override {}
    void setThumbSize(int16_t) override {}
    void SetPicSize(int16_t) override {}
    std::string PortfolioName() const override { return {}; }
    void setDirty(bool) override {}
    platform::Outcome<std::shared_ptr<clsMemMan>> GatherPortfolio() override {
        return platform::Outcome<std::shared_ptr<clsMemMan>>::Cancelled();
    }
    platform::Outcome<> SavePortfolioFile(const std::string&) override { return platform::Outcome<>::Cancelled(); }
    bool OpenPortfolio(clsMemMan&, bool) override { return false; }
    bool OpenPortfolioFile(const std::string&, bool) override { return false; }
    void PrintPortfolio() override {}
    void SendDesignToGrid(int16_t) override {}
    void ImportDesign(int16_t) override {}
    void ImportArtWork(int16_t) override {}

    // The Presentation page's.
    void setAsArtWork(bool value) override { note("setAsArtWork " + flag(value)); }
    // Differs from the grid's SetWorkpicture only in its first letter. The log and failOn tell
    // them apart by case, and this one does not touch picture.
    void setWorkpicture(const platform::gui::Picture& value) override { note("setWorkpicture " + size(value)); }
    bool Apply() override {
        // Setting failOn to "Apply" also stops ApplyEffects, since only the start of the call is
        // compared.
        note("Apply");
        return takes;
    }
    void Watermark() override {}
    std::string PresentationName() const override { return {}; }
    void setPresentationName(const std::string&) override {}
    bool SavePresentation(const std::string&) override { return false; }
    bool OpenPresentation(const std::string&) override { return false; }

    bool canUndo = false;
    bool canRedo = false;
    int32_t drawingColor = 0;
    std::string failOn;
    bool takes = true;

signals:
    // The test emits these itself, in place of the user acting on the page, to run the connected
    // command.
    void Paste();
    void SendToGrid();
    void SendToEfx();
    void AddToMosaic();
    void AddToPortfolio();
    void SendToPresentation();
    // Passed by reference, so a directly connected slot can hand a color back to the code that
    // emits it.
    void ShowColorPalette(int32_t& Color);

private:
    static std::string size(const platform::gui::Picture& value) {
        return std::to_string(value.widthPixels()) + "x" + std::to_string(value.heightPixels());
    }
    static std::string flag(bool value) { return value ? "true" : "false"; }
    void note(const std::string& call) {
        // The empty check is needed because every string starts with an empty one, and each call
        // would throw. Arguments can narrow the match: "AddItem 8x8" lets other sizes through. A
        // call that throws is not logged.
        if (!failOn.empty() && call.starts_with(failOn))
            throw std::runtime_error("the page failed");
        log_.push_back(name_ + " " + call);
    }

    std::string name_;
    std::vector<std::string>& log_;
};
