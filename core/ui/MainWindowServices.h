#pragma once

#include "core/ui/MainWindowRoles.h"

namespace modMain {

// What the core services and the pages need of the program's one main
// window: every role of MainWindowRoles.h. The main window implements it;
// code reaches it only through a role passed in, so it never includes the
// window itself, and tests put a fake in its place.
class MainWindowServices : public MainWindowBusy,
                           public MainWindowDocuments,
                           public MainWindowPages,
                           public MainWindowDialogs,
                           public MainWindowPrinter,
                           public MainWindowPortfolios,
                           public MainWindowMarks,
                           public MainWindowActivation,
                           public MainWindowStatus,
                           public MainWindowToolBars,
                           public MainWindowGridLines,
                           public MainWindowColorDialog,
                           public MainWindowImport,
                           public MainWindowNewGrid {
public:
    virtual ~MainWindowServices() = default;
};

} // namespace modMain
