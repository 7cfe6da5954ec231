/*
 * Lists Qt's font families with the foundry suffix cut off and repeats dropped.
 */
#include "imaging/FontFamilies.h"

#include <QFontDatabase>
#include <QRegularExpression>
#include <set>

namespace imaging {

std::vector<std::string> InstalledFontFamilies() {
    // Matches only at the end of the name: "C059 [urw]" becomes "C059".
    static const QRegularExpression foundry(QStringLiteral(" \\[[^\\]]*\\]$"));
    std::vector<std::string> families;
    std::set<QString> seen;
    for (QString family : QFontDatabase::families()) {
        family.remove(foundry);
        if (seen.insert(family).second)
            families.push_back(family.toStdString());
    }
    return families;
}

} // namespace imaging
