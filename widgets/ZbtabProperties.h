#pragma once

#include <QFont>
#include <QVariant>

// Saved values of the tab strip and its tabs, checked as they are read: a
// value that does not hold the kind asked for raises RunTimeError
// InvalidPropertyValue (380), so platform::gui::readProperty skips it.
namespace widgets {

QFont propertyFont(const QVariant& value);
// A finite number (a size in twips).
double propertyNumber(const QVariant& value);

} // namespace widgets
