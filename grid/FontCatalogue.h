#pragma once

#include <string>
#include <vector>

class QFont;

// The installed fonts as the text and symbols dialogs list them.
class FontCatalogue {
public:
    // Every font family once, in the system's order.
    virtual std::vector<std::string> Families() const = 0;
    // Whether the family is a symbol font (the symbol character set).
    virtual bool IsSymbolFont(const std::string& family) const = 0;
    // The text that shows the glyph of a code (33 to 255) in the font: the
    // character of that code, or, for a symbol font that keeps its glyphs
    // at U+F000 plus the code, that character. UTF-8.
    virtual std::string GlyphText(const QFont& font, int code) const = 0;

protected:
    ~FontCatalogue() = default;
};

// The fonts fontconfig offers, through QFontDatabase, each family once by
// its plain name (imaging::InstalledFontFamilies). A symbol font is a family whose writing systems include
// QFontDatabase::Symbol; in Qt 6 Symbol has the value of Other, so a family
// with a writing system Qt does not recognise counts as a symbol font too.
class InstalledFonts : public FontCatalogue {
public:
    std::vector<std::string> Families() const override;
    bool IsSymbolFont(const std::string& family) const override;
    std::string GlyphText(const QFont& font, int code) const override;
};

// The program's catalogue of installed fonts.
const FontCatalogue& InstalledFontCatalogue();

// The font names a dialog's list offers and the one it selects.
struct FontListing {
    // Sorted without regard to case, as the dialogs' sorted lists show them.
    std::vector<std::string> names;
    // The entry that equals the current font's name exactly (case counting);
    // -1 when there is none, and the current name is kept.
    int selected = -1;
};

// Every family of the catalogue, or only its symbol fonts.
FontListing ListFonts(const FontCatalogue& fonts, bool symbolFontsOnly, const std::string& currentName);
