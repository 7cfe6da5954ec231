#pragma once

#include <initializer_list>
#include <utility>

class QObject;

// Gives each control its name in the code as its object name (the members of
// an array share one), so that a form's controls stay private and tests still
// find them by name.
void NameControls(std::initializer_list<std::pair<QObject*, const char*>> controls);
