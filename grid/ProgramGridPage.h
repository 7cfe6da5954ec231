#pragma once

#include "grid/Grid.h"

#include <cstdint>
#include <memory>

class Dozudor;

namespace modMain {
class MainWindowServices;
}

// The Grid Design page as the program has it: made on the main window's
// roles with the program's own "New grid" dialog and drawing dialogs, the
// colour dialog component Dozudor1 and the grid-line colour. The window and
// the component must outlive the page; the page owns its dialogs.
std::unique_ptr<Grid> MakeProgramGridPage(modMain::MainWindowServices& window, Dozudor& Dozudor1,
                                          int32_t gridLineColor);
