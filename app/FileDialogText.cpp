/*
 * Turns a dialog's filter text into Qt name filters and completes file names that have no
 * extension. NameFiltersOf and FilterExtension split the text at the same "|" and count entries
 * from 1, so one index means the same entry in both. FilterExtension returns the extension without
 * its dot, which is the form WithDefaultExtension takes.
 */
#include "app/FileDialogText.h"

#include <QRegularExpression>

NameFilters NameFiltersOf(const std::string& filter, int32_t filterIndex) {
    const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
    NameFilters made;
    // A trailing "|" leaves an empty last part, which is no pair.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        // Only a parenthesised list at the very end is cut: "Bitmaps (*.bmp)" becomes "Bitmaps".
        static const QRegularExpression ownPatterns(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
        QString description = parts[i];
        description.remove(ownPatterns);
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& pattern : patterns) {
            pattern = pattern.trimmed();
            if (pattern == QStringLiteral("*.*"))
                pattern = QStringLiteral("*");
        }
        made.filters.append(description.trimmed() + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
                            QLatin1Char(')'));
    }
    if (!made.filters.isEmpty()) {
        const bool inRange = filterIndex >= 1 && filterIndex <= made.filters.size();
        made.selected = made.filters[inRange ? filterIndex - 1 : 0];
    }
    return made;
}

std::string FilterExtension(const std::string& filter, int32_t filterIndex) {
    const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
    // Entry n has its patterns at part 2n - 1: entry 2 of "A|*.a|B|*.b" is part 3.
    const qsizetype patterns = 2 * static_cast<qsizetype>(filterIndex) - 1;
    if (filterIndex < 1 || patterns >= parts.size())
        return {};
    // A second dot, a wildcard after the first dot or a ";" fails the match, so "*.tar.gz" and
    // "*.*" give "".
    static const QRegularExpression oneType(QStringLiteral("^\\s*\\*\\.([^.*?;\\s]+)\\s*$"));
    const QRegularExpressionMatch match = oneType.match(parts[patterns]);
    return match.hasMatch() ? match.captured(1).toStdString() : std::string();
}

std::string WithDefaultExtension(const std::string& path, const std::string& extension) {
    if (extension.empty() || path.empty())
        return path;
    // Dots in folder names do not count: in "/a.b/c" the last dot lies before nameStart, so the
    // extension is added.
    const size_t nameStart = path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1;
    const size_t dot = path.find_last_of('.');
    // A name that only begins with a dot (".design") has no extension.
    if (dot != std::string::npos && dot > nameStart)
        return path;
    return path + "." + extension;
}
