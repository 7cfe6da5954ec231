#pragma once

#include "app/DocumentDialogs.h"
#include "app/FileCommands.h"
#include "app/OutputPicture.h"
#include "artwork/ArtWorkPageMembers.h"
#include "core/model/clsMemMan.h"
#include "core/services/ImageServer.h"
#include "core/ui/DocumentPage.h"
#include "core/ui/tests/FakeMainWindow.h"
#include "core/ui/tests/ModalDialogDriver.h"
#include "grid/GridPageMembers.h"

#include <QImage>
#include <QRect>
#include <QWidget>
#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// What the file commands' tests stand on: one fake page that has every
// capability the commands ask for and raises the events they answer, a
// scripted file dialog, a main window whose SelectTab shows the tab, and an
// image-server connection that forwards to another while it records.

// Every page of the tests. Whatever the commands ask of it goes into a log
// shared by the pages, as "<name> <call>" ("Grid SetPattern 12 bytes").
class CommandPage : public QWidget,
                    public modMain::DocumentPage,
                    public modMain::DesignTextPage,
                    public modMain::GridLinesPage,
                    public GridPageMembers,
                    public ArtWorkPageMembers,
                    public modMain::PortfolioSelectionPage,
                    public modMain::PortfolioDocumentPage {
    Q_OBJECT

public:
    CommandPage(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}

    QWidget& PageWidget() override { return *this; }
    void Initialize() override {}
    bool Terminate() override { return true; }
    void ToolTopSelect(int32_t) override {}
    void SetBackColor(int32_t) override {}
    platform::gui::Picture Workpicture() override { return picture; }
    bool WorkpictureIsArtWork() const override { return asArtWork; }
    // A design (Art Work), a picture (Mosaic, Presentation) or a selected
    // item (Portfolio), whichever page this one plays.
    bool HasWork() const override { return !pattern.empty() || !picture.isEmpty() || selected != -1; }

    std::string Pattern() const override { return pattern; }
    void SetPattern(const std::string& text) override {
        note("SetPattern " + std::to_string(text.size()) + " bytes");
        pattern = text;
    }

    int16_t GridWidth() const override { return gridWidth; }
    int16_t GridHeight() const override { return gridHeight; }
    int16_t GridCellSize() const override { return 1; }
    void CreateNewGrid() override { note("CreateNewGrid"); }
    bool CreateNewGrid(int16_t&, int16_t&, int32_t&) override {
        note("CreateNewGrid sized");
        return takesDesigns;
    }
    void MarkSaved() override { markedSaved = true; }
    bool TakePattern(const std::string& text) override {
        if (!takesDesigns)
            return false;
        SetPattern(text);
        return true;
    }
    bool SetPatternWithoutQuestion(const std::string& text) override {
        if (!takesDesigns)
            return false;
        note("SetPatternWithoutQuestion " + std::to_string(text.size()) + " bytes");
        pattern = text;
        return true;
    }
    bool CanUndo() const override { return false; }
    bool CanRedo() const override { return false; }
    void StepThruHistory(int32_t) override {}
    void AddToHistory() override {}
    int32_t CurrentColor() const override { return 0; }
    void SetColor(int32_t) override {}
    bool SetWorkpicture(const platform::gui::Picture&) override { return false; }
    std::optional<modMain::PictureWork> PrintPictureWork() const override { return TakenPictureWork(printPicture); }
    platform::gui::Picture GridPicture() const override { return printPicture; }

    bool ShowGrid() const override { return showGrid; }
    void SetShowGrid(bool value) override { showGrid = value; }
    void UpdateGrid() override {}

    void ApplyEffects() override { note("ApplyEffects"); }
    bool MakeArtWork(const std::string& text) override {
        SetPattern(text);
        ApplyEffects();
        return true;
    }
    void Commit() override {}

    int32_t GetSelectedItem() const override { return selected; }
    bool AsArtWork() const override { return asArtWork; }
    std::string ItemName() const override { return itemName; }

    void SetPortfolio(clsMemMan& store) override {
        note("SetPortfolio " + std::to_string(store.VariableCount() + 1) + " entries");
    }
    void SetPortfolioName(const std::string& path) override { note("SetPortfolioName " + path); }
    int32_t Items() const override { return 0; }
    modMain::PortfolioWork GatherPortfolioWork() const override { return {}; }

    std::string pattern;
    // False: the design page takes no design (one that is no design) and
    // makes no new grid (its dialog cancelled), changing nothing.
    bool takesDesigns = true;
    // Set by MarkSaved.
    bool markedSaved = false;
    platform::gui::Picture picture;
    platform::gui::Picture printPicture;
    bool asArtWork = false;
    int16_t gridWidth = 0;
    int16_t gridHeight = 0;
    bool showGrid = false;
    int32_t selected = -1;
    std::string itemName;

signals:
    void OpenDesign();
    void SaveDesign();
    void Print();
    void Copy();

private:
    void note(const std::string& call) { log_.push_back(name_ + " " + call); }

    std::string name_;
    std::vector<std::string>& log_;
};

// A page whose picture is composed, as the mosaic's is: its work notes
// whether it ran off the window's thread with the window busy, and while
// waitForCancel is set it waits until its job is cancelled.
class ComposedPage : public CommandPage, public modMain::ComposedPicturePage {
public:
    ComposedPage(std::string name, std::vector<std::string>& log, const modMain::MainWindowBusy& window)
        : CommandPage(std::move(name), log), window_(window) {}

    modMain::PictureWork WorkpictureWork() const override;

    bool waitForCancel = false;
    // Set by the work as it runs.
    mutable std::atomic<bool> composing = false;
    mutable bool offTheWindowsThread = false;
    mutable bool windowBusy = false;

private:
    const modMain::MainWindowBusy& window_;
};

// Answers the file dialogs with the paths given, in order, each with the
// filter of filters chosen (while there is one); then cancels.
class ScriptedFileDialog : public FileDialogSeam {
public:
    FileDialogChoice Show(const DocumentDialogRequest& request, QWidget*) override {
        requests.push_back(request);
        if (answers.empty())
            return {answering ? answering(request) : std::string()};
        FileDialogChoice choice{answers.front()};
        answers.pop_front();
        if (!filters.empty()) {
            choice.filterIndex = filters.front();
            filters.pop_front();
        }
        return choice;
    }

    std::deque<std::string> answers;
    std::deque<int32_t> filters;
    // The name chosen once the answers are used up; none: the dialog is
    // cancelled.
    std::function<std::string(const DocumentDialogRequest&)> answering;
    std::vector<DocumentDialogRequest> requests;
};

// The main window of the command tests: selecting a tab shows it.
class TabbedWindow : public FakeMainWindow {
public:
    void SelectTab(int32_t tab) override {
        FakeMainWindow::SelectTab(tab);
        shown = static_cast<int16_t>(tab);
    }

    int16_t shown = modMain::GridDesignTab;
};

// Forwards every call to another connection, keeping the method and the
// numbers and short texts of each call ("imh15 rotate 90 0"); refuses the
// calls that refuse says so of, with an ErrorResult.
class ForwardingServer : public core::ImageServerConnection {
public:
    explicit ForwardingServer(std::shared_ptr<core::ImageServerConnection> to) : to_(std::move(to)) {}

    std::string call(std::string_view method, std::span<const platform::AutomationValue> arguments) override;

    // The resizes asked since the last call, as "WxH mode m"; forgets every
    // call made so far.
    std::vector<std::string> takeResizes();

    std::vector<std::string> calls;
    std::function<bool(const std::string& call)> refuse;

private:
    std::shared_ptr<core::ImageServerConnection> to_;
};

// The codes of the numbered messages the driver saw, in order ("Error (30)"
// gives 30); -1 for a message that is no numbered one.
std::vector<int> messageCodes(const ModalDialogDriver& driver);

// A picture of one colour.
platform::gui::Picture solidPicture(int width, int height, const QColor& colour);

// Where the image is not white: what was drawn on a white ground.
QRect nonWhitePart(const QImage& image);

// The picture a copy put on the clipboard: its PNG file, decoded; the null
// image when the clipboard holds none.
QImage copiedPicture();
