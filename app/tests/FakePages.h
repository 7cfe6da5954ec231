#pragma once

#include "app/frmWondra.h"
#include "core/ui/SaveQuestion.h"

#include <QWidget>
#include <string>
#include <vector>

// Pages for the window's tests. Each writes what the window asks of it into
// a log shared by all pages, as "<name> <call>" ("Mosaic Initialize",
// "Grid SetShowGrid true").
class FakePage : public QWidget, public modMain::DocumentPage {
public:
    FakePage(std::string name, std::vector<std::string>& log, modMain::MainWindowServices& window)
        : name_(std::move(name)), log_(log), window_(window) {}

    QWidget& PageWidget() override { return *this; }
    void Initialize() override {
        ++initializations;
        enabledAtInitialize = window_.Enabled();
        pointerAtInitialize = window_.MousePointer();
        note("Initialize");
        if (onInitialize)
            onInitialize();
    }
    bool Terminate() override {
        note("Terminate");
        return terminates;
    }
    void ToolTopSelect(int32_t Index) override { note("ToolTopSelect " + std::to_string(Index)); }
    void ToolLeftSelect(int32_t Index) override { note("ToolLeftSelect " + std::to_string(Index)); }
    void SetBackColor(int32_t color) override {
        backColor = color;
        statusAtBackColor = window_.StatusText();
    }
    platform::gui::Picture Workpicture() override { return {}; }
    bool WorkpictureIsArtWork() const override { return false; }
    bool HasWork() const override { return false; }

    int initializations = 0;
    bool enabledAtInitialize = true;
    int16_t pointerAtInitialize = 0;
    bool terminates = true;
    int32_t backColor = -1;
    std::string statusAtBackColor;
    std::function<void()> onInitialize;

protected:
    void note(const std::string& call) const { log_.push_back(name_ + " " + call); }

    modMain::MainWindowServices& window() const { return window_; }

private:
    std::string name_;
    std::vector<std::string>& log_;
    modMain::MainWindowServices& window_;
};

// A page with grid lines and a grid step, as the Grid Design and Mosaic
// pages are.
class FakeGridPage : public FakePage, public modMain::GridLinesPage, public modMain::GridSizePage {
public:
    using FakePage::FakePage;

    bool ShowGrid() const override {
        note("ShowGrid?");
        return showGrid;
    }
    void SetShowGrid(bool value) override {
        note(std::string("SetShowGrid ") + (value ? "true" : "false"));
        showGrid = value;
    }
    void UpdateGrid() override { note("UpdateGrid"); }
    int32_t GridSize() const override { return gridSize; }
    void SetGridSize(int32_t pixels) override {
        note("SetGridSize " + std::to_string(pixels));
        gridSize = pixels;
    }

    bool showGrid = false;
    int32_t gridSize = 0;
};

// A page holding a document with unsaved changes, as the Mosaic, Portfolio
// and Presentation pages are: asked to close, it puts the save question.
class FakeDocumentPage : public FakePage, public modMain::UnsavedDocumentPage {
public:
    using FakePage::FakePage;

    bool Dirty() const override { return dirty; }
    modMain::SaveAnswer PromptToSave() override { return modMain::AskToSaveChanges("portfolio"); }
    bool Terminate() override {
        FakePage::Terminate();
        return modMain::MayCloseDocument(*this, [this] {
            note("Save");
            if (saveSucceeds)
                dirty = false;
        });
    }

    bool dirty = false;
    bool saveSucceeds = true;
};
