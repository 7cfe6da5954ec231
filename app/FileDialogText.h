#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <string>

// The texts of the open and save dialogs, turned into what Qt's dialog
// takes.

// A filter text is pairs of description and patterns, all separated by "|"
// ("Bitmaps (*.bmp)|*.bmp|Pictures|*.bmp;*.gif|"); patterns are separated by
// ";". Each pair becomes a Qt name filter: the description without a
// parenthesised list of its own, then the patterns in parentheses ("*.*",
// any file, becomes "*"). filterIndex (from 1) chooses the filter shown
// first; an index outside the list chooses the first.
struct NameFilters {
    QStringList filters;
    QString selected;
};
NameFilters NameFiltersOf(const std::string& filter, int32_t filterIndex);

// The one extension that entry filterIndex (from 1) of the filter text
// names ("PNG (*.png)|*.png" gives "png"); "" for an entry of several types
// or of any file, and for an index outside the list.
std::string FilterExtension(const std::string& filter, int32_t filterIndex);

// The path with "." and the extension added when its file name has no
// extension of its own; else the path as it is. No extension given: the
// path as it is.
std::string WithDefaultExtension(const std::string& path, const std::string& extension);
