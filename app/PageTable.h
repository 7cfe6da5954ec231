#pragma once

#include "core/ui/DocumentPage.h"
#include "core/ui/PageContext.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

// What the main window knows of each page tab, fixed for the program: the
// tab's caption, the help context that F1 opens while its page is shown,
// whether the View menu's "Show grid" check mirrors the page's grid lines at
// the page switch (else the switch clears the check), and whether clicks on
// the left tool bar reach the page.
struct PageTabFacts {
    const char* caption;
    int32_t helpContextId;
    bool mirrorsShowGrid;
    bool takesLeftClicks;
};

inline constexpr std::array<PageTabFacts, modMain::PageCount> PageTabs{{
    {"Grid Design", 1020, true, true},
    {"Art Work", 1001, false, false},
    {"Mosaic", 1026, true, true},
    {"Portfolio", 1036, false, true},
    {"Presentation", 1038, false, true},
}};

// Makes the page of one tab on the page context, which the window makes
// once for all its pages. The window calls it once, while it is being made:
// its tool bars, status line and other roles exist already, and the page
// takes those it uses. The window then hosts the page's widget, hidden
// until its tab is chosen, and owns the page for its lifetime.
using PageFactory = std::function<std::unique_ptr<modMain::DocumentPage>(const modMain::PageContext& context)>;
using PageFactories = std::array<PageFactory, modMain::PageCount>;

// The program's pages, one entry per PageTab.
PageFactories ProgramPages();
