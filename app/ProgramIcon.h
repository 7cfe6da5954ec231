#pragma once

#include <QIcon>

// The program's icon, a tile of coloured cells: its windows' icon, drawn at
// the sizes window managers ask for. (resources/tesselo.svg is the same
// picture for the desktop.)
QIcon ProgramIcon();
