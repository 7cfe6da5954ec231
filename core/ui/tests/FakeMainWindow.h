#pragma once

#include "core/ui/MainWindowServices.h"
#include "core/model/clsMemMan.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// A main window for tests: records what the services asked of it and
// registers itself for its lifetime.
class FakeMainWindow : public modMain::MainWindowServices {
public:
    struct WallpaperRequest {
        platform::gui::Picture picture;
        bool smooth;
    };

    FakeMainWindow() { modMain::SetMainWindow(this); }
    ~FakeMainWindow() override { modMain::SetMainWindow(nullptr); }

    bool Enabled() const override { return enabled; }
    void SetEnabled(bool value) override { enabled = value; }
    int16_t MousePointer() const override { return mousePointer; }
    void SetMousePointer(int16_t value) override { mousePointer = value; }
    void ShowWallpaperDialog(const platform::gui::Picture& picture, bool smooth) override {
        wallpaperRequests.push_back({picture, smooth});
    }
    platform::gui::Picture MarkStamp(const std::string& key) const override {
        const auto found = marks.find(key);
        return found == marks.end() ? platform::gui::Picture() : found->second;
    }

    void Show() override { calls.push_back("Show"); }
    void SelectTab(int32_t tab) override { calls.push_back("SelectTab " + std::to_string(tab)); }
    void OpenDesignFromFile(const std::string& path) override { calls.push_back("OpenDesignFromFile " + path); }
    void OpenMosaicFromFile(const std::string& path) override { calls.push_back("OpenMosaicFromFile " + path); }
    void OPenPresentationFromFile(const std::string& path) override {
        calls.push_back("OPenPresentationFromFile " + path);
    }
    void SetPortfolio(std::shared_ptr<clsMemMan> store) override {
        calls.push_back("SetPortfolio");
        portfolio = std::move(store);
    }

    bool IsMinimized() const override { return minimized; }
    void Restore() override {
        calls.push_back("Restore");
        minimized = false;
    }
    void BringToFront() override { calls.push_back("BringToFront"); }

    bool enabled = true;
    int16_t mousePointer = modMain::DefaultPointer;
    std::vector<WallpaperRequest> wallpaperRequests;
    std::map<std::string, platform::gui::Picture> marks;
    bool minimized = false;
    std::vector<std::string> calls; // start-up and activation calls, in order
    std::shared_ptr<clsMemMan> portfolio;
};
