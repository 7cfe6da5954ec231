#pragma once

#include "core/model/clsMemMan.h"
#include "core/ui/DocumentPage.h"
#include "core/ui/MainWindowServices.h"
#include "core/ui/tests/FakePrinter.h"
#include "core/ui/tests/FakeToolBar.h"
#include "platform/RunTimeError.h"

#include <array>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A main window for tests, role by role: every command it receives goes
// into calls as its name and arguments ("SetEnabled false", "SelectTab 3"),
// in order; the queries answer from the public state below.
class FakeMainWindow : public modMain::MainWindowServices {
public:
    struct WallpaperRequest {
        platform::gui::Picture picture;
        bool smooth;
    };

    // Busy state.
    bool Enabled() const override { return enabled; }
    void SetEnabled(bool value) override {
        record("SetEnabled", value);
        enabled = value;
    }
    int16_t MousePointer() const override { return mousePointer; }
    void SetMousePointer(int16_t value) override {
        record("SetMousePointer", value);
        mousePointer = value;
    }

    // Documents.
    void OpenDesignFromFile(const std::string& path) override { record("OpenDesignFromFile", path); }
    void OpenMosaicFromFile(const std::string& path) override { record("OpenMosaicFromFile", path); }
    void OPenPresentationFromFile(const std::string& path) override { record("OPenPresentationFromFile", path); }
    void OpenPortfolioFromFile(const std::string& path) override { record("OpenPortfolioFromFile", path); }
    void SetPortfolio(std::shared_ptr<clsMemMan> store) override {
        record("SetPortfolio");
        portfolio = std::move(store);
    }

    // Pages.
    bool Show() override {
        record("Show");
        return showSucceeds;
    }
    void SelectTab(int32_t tab) override { record("SelectTab", tab); }
    void SetPortfolioDeleteEnabled(bool value) override { record("SetPortfolioDeleteEnabled", value); }
    // The page a test put at the tab; error 91 for none.
    modMain::DocumentPage& Page(int16_t tab) const override {
        modMain::DocumentPage* page = pages.at(static_cast<size_t>(tab));
        if (!page)
            throw RunTimeError(ErrorNumber::ObjectVariableNotSet);
        return *page;
    }

    // Dialogs.
    modMain::ProgramPrinter& dlgPrinter() override { return printer; }
    void ShowWallpaperDialog(const platform::gui::Picture& picture, bool smooth) override {
        record("ShowWallpaperDialog",
               std::to_string(picture.widthPixels()) + "x" + std::to_string(picture.heightPixels()), smooth);
        wallpaperRequests.push_back({picture, smooth});
    }

    // Marks.
    platform::gui::Picture MarkStamp(const std::string& key) const override {
        const auto found = marks.find(key);
        return found == marks.end() ? platform::gui::Picture() : found->second;
    }

    // Activation.
    bool IsMinimized() const override { return minimized; }
    void Restore() override {
        record("Restore");
        minimized = false;
    }
    void BringToFront() override { record("BringToFront"); }

    // Status line: every text shown, in order, is in statusTexts.
    std::string StatusText() const override { return statusText; }
    void SetStatusText(const std::string& value) override {
        statusText = value;
        statusTexts.push_back(value);
    }
    QWidget* StatusLine() const override { return statusLine; }

    // Tool bars.
    modMain::ToolBar& ToolTop() override { return toolTop; }
    modMain::ToolBar& ToolLeft() override { return toolLeft; }
    modMain::ToolBar& ToolRight() override { return toolRight; }

    // Grid lines.
    int32_t GridLineColor() const override { return gridLineColor; }

    // Colour dialog: answers with chosenColor, or cancels when it has none.
    bool ChooseColor(int32_t& color) override {
        record("ChooseColor", color);
        if (!chosenColor)
            return false;
        color = *chosenColor;
        return true;
    }
    void SetColorDialogCaption(const std::string& caption) override { record("SetColorDialogCaption", caption); }

    // Portfolios: the file chosen is promptedPortfolio ("" for a cancel).
    std::string ChoosePortfolio(const std::string& caption) override {
        record("ChoosePortfolio", caption);
        return promptedPortfolio;
    }
    int32_t PortfolioItems() override { return pagePortfolio ? pagePortfolioItems : 0; }
    // Gathering hands out pagePortfolio, or fails with
    // pagePortfolioFailure when one is set; none without pagePortfolio.
    modMain::PortfolioWork PagePortfolio() override {
        if (!pagePortfolio)
            return {};
        return [portfolio = pagePortfolio, failure = pagePortfolioFailure](modMain::JobSteps&) {
            if (!failure.empty())
                throw modMain::JobFailed{failure};
            return portfolio;
        };
    }

    // Import: answers importPlaces, keeping the pictures offered.
    bool ImportPicture(const platform::gui::Picture& picture, const std::string& caption) override {
        record("ImportPicture", std::to_string(picture.widthPixels()) + "x" + std::to_string(picture.heightPixels()),
               caption);
        imported.push_back(picture);
        return importPlaces;
    }
    // New grid: answers with newGridChoice, or cancels when it has none.
    bool AskNewGrid(int16_t& width, int16_t& height, int32_t& color) override {
        record("AskNewGrid", int32_t{width}, int32_t{height}, color);
        if (!newGridChoice)
            return false;
        width = newGridChoice->width;
        height = newGridChoice->height;
        color = newGridChoice->color;
        return true;
    }

    std::vector<std::string> calls;

    bool enabled = true;
    int16_t mousePointer = modMain::DefaultPointer;
    std::shared_ptr<clsMemMan> portfolio;
    std::vector<WallpaperRequest> wallpaperRequests;
    FakePrinter printer;
    std::map<std::string, platform::gui::Picture> marks;
    bool minimized = false;
    bool showSucceeds = true; // false: the load routine ended the program
    int32_t gridLineColor = 0xAAAAAA;
    std::string statusText;
    std::vector<std::string> statusTexts;
    QWidget* statusLine = nullptr; // none: the line shows nowhere
    FakeToolBar toolTop;
    FakeToolBar toolLeft;
    FakeToolBar toolRight;
    std::optional<int32_t> chosenColor;
    std::string promptedPortfolio;
    std::shared_ptr<clsMemMan> pagePortfolio;
    int32_t pagePortfolioItems = 0;
    std::string pagePortfolioFailure;
    std::vector<platform::gui::Picture> imported;
    bool importPlaces = false;
    struct NewGridChoice {
        int16_t width;
        int16_t height;
        int32_t color;
    };
    std::optional<NewGridChoice> newGridChoice;
    std::array<modMain::DocumentPage*, modMain::PageCount> pages{};

private:
    static std::string text(const std::string& value) { return value; }
    static std::string text(bool value) { return value ? "true" : "false"; }
    static std::string text(int32_t value) { return std::to_string(value); }

    template <typename... Arguments>
    void record(const std::string& name, const Arguments&... arguments) {
        std::string call = name;
        ((call += ' ', call += text(arguments)), ...);
        calls.push_back(call);
    }
};
