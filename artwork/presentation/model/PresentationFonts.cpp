/*
 * Orders font names without regard to case and picks the one to start with.
 */
#include "artwork/presentation/model/PresentationFonts.h"

#include <QString>
#include <algorithm>

namespace artwork {

std::vector<std::string> SortedFonts(std::vector<std::string> families) {
    std::stable_sort(families.begin(), families.end(), [](const std::string& a, const std::string& b) {
        // QString folds case beyond ASCII too. "arial" and "Arial" compare as 0, not less, so the
        // stable sort leaves them in their given order.
        return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) < 0;
    });
    return families;
}

std::string PreferredFont(const std::vector<std::string>& sortedFonts) {
    for (const char* preferred : {"Comic Sans MS", "Tahoma", "Arial"})
        if (std::find(sortedFonts.begin(), sortedFonts.end(), preferred) != sortedFonts.end())
            return preferred;
    return sortedFonts.empty() ? std::string() : sortedFonts.front();
}

} // namespace artwork
