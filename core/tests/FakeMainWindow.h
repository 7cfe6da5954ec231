/*
 * Stands in for the main window in tests: building one registers it through SetMainWindow, and its
 * overrides then read and write plain public fields. A test sets those fields to steer the
 * services and reads them afterwards.
 */
#pragma once

#include "core/MainWindowServices.h"

#include <map>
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
    // Clears the registration instead of restoring an earlier one, so the lifetimes of two fakes
    // must not overlap.
    ~FakeMainWindow() override { modMain::SetMainWindow(nullptr); }

    bool Enabled() const override { return enabled; }
    void SetEnabled(bool value) override { enabled = value; }
    int16_t MousePointer() const override { return mousePointer; }
    void SetMousePointer(int16_t value) override { mousePointer = value; }
    void ShowWallpaperDialog(const platform::gui::Picture& picture, bool smooth) override {
        wallpaperRequests.push_back({picture, smooth});
    }
    platform::gui::Picture MarkStamp(const std::string& key) const override {
        // Unlike operator[], find adds no entry for an unknown key.
        const auto found = marks.find(key);
        return found == marks.end() ? platform::gui::Picture() : found->second;
    }

    bool enabled = true;
    int16_t mousePointer = modMain::DefaultPointer;
    std::vector<WallpaperRequest> wallpaperRequests;
    std::map<std::string, platform::gui::Picture> marks;
};
