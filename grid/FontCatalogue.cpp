/*
 * Answers the font questions of the dialogs from Qt's font database and the imaging library's
 * family list. ListFonts works on any FontCatalogue: it filters the families, sorts them, then
 * looks up the current name. InstalledFontCatalogue gives the one shared instance, made at its
 * first call.
 */
#include "grid/FontCatalogue.h"

#include "imaging/FontFamilies.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QList>
#include <algorithm>

std::vector<std::string> InstalledFonts::Families() const { return imaging::InstalledFontFamilies(); }

bool InstalledFonts::IsSymbolFont(const std::string& family) const {
    return QFontDatabase::writingSystems(QString::fromStdString(family)).contains(QFontDatabase::Symbol);
}

std::string InstalledFonts::GlyphText(const QFont& font, int code) const {
    constexpr char32_t SymbolArea = 0xF000;
    const auto shifted = static_cast<char32_t>(SymbolArea + static_cast<char32_t>(code));
    // For code 65 this takes U+F041 when the font has it, else U+0041, the letter A.
    const char32_t character = QFontMetrics(font).inFontUcs4(shifted) ? shifted : static_cast<char32_t>(code);
    return QString::fromUcs4(&character, 1).toStdString();
}

const FontCatalogue& InstalledFontCatalogue() {
    static const InstalledFonts fonts;
    return fonts;
}

FontListing ListFonts(const FontCatalogue& fonts, bool symbolFontsOnly, const std::string& currentName) {
    FontListing listing;
    for (const std::string& family : fonts.Families())
        if (!symbolFontsOnly || fonts.IsSymbolFont(family))
            listing.names.push_back(family);
    // The stable sort keeps names that differ only in case in the catalogue's order.
    std::stable_sort(listing.names.begin(), listing.names.end(), [](const std::string& a, const std::string& b) {
        return QString::compare(QString::fromStdString(a), QString::fromStdString(b), Qt::CaseInsensitive) < 0;
    });
    // Searched after sorting, since selected is an index into the sorted names.
    const auto found = std::find(listing.names.begin(), listing.names.end(), currentName);
    if (found != listing.names.end())
        listing.selected = static_cast<int>(found - listing.names.begin());
    return listing;
}
