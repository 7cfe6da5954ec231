#pragma once

#include "grid/Grid.h"

#include <cstdint>
#include <memory>

class Dozudor;

namespace modMain {
class MainWindowServices;
}

// The Grid Design page as the main window makes it: on the window's status
// line, tool bars and busy state, with its colour dialog component Dozudor1,
// its "New grid" dialog and the maker of its drawing dialogs (empty: none),
// the program-wide grid-line colour, messages through modMain::ReportError
// and the program's image server. The window, the component and the dialog
// must outlive the page.
std::unique_ptr<Grid> MakeGridPage(modMain::MainWindowServices& window, Dozudor& Dozudor1, NewGridDialog& newGridDialog,
                                   GridDrawingDialogsMaker makeDrawingDialogs, int32_t gridLineColor);
