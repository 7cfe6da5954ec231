#pragma once

#include "core/ui/PageContext.h"
#include "core/ui/tests/FakeMainWindow.h"

#include <algorithm>
#include <string>
#include <vector>

// A palette for tests: the colours in order under the name.
struct FakePalette : modMain::MainWindowPalette {
    std::vector<modMain::PaletteColor> PaletteColors() override { return colors; }
    std::string PaletteName() override { return name; }
    bool AddPaletteColor(int32_t color) override {
        if (std::ranges::any_of(colors, [color](const auto& entry) { return entry.color == color; }))
            return false;
        colors.push_back({color, "#" + std::to_string(color)});
        return true;
    }
    void RemovePaletteColor(int32_t color) override {
        std::erase_if(colors, [color](const auto& entry) { return entry.color == color; });
    }

    std::vector<modMain::PaletteColor> colors;
    std::string name = "Default";
};

// A page context on a fake main window: its own palette, jobs on the
// window's busy state and status line as the program runs them, and the
// program's image servers and screen unless a test puts others into
// context before it makes a page.
struct FakePageContext {
    explicit FakePageContext(FakeMainWindow& window, modMain::MainWindowPalette* palette = nullptr)
        : jobs(&window, &window), context{window, palette ? *palette : ownPalette, jobs} {}

    FakePalette ownPalette;
    modMain::WindowJobs jobs;
    modMain::PageContext context;
};
