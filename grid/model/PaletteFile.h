#pragma once

#include "grid/model/PaletteModel.h"

#include <QDateTime>
#include <QLocale>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class clsMemMan;

// Palette files: a keyed store of four value columns written whole as a
// store file, with the one entry "Zb palette manager" holding the number 1,
// the time of saving, an empty text and the colour list
// "caption=#RRGGBB;caption=#RRGGBB;". Reading uses only the colour list.
namespace palettefile {

inline constexpr char EntryName[] = "Zb palette manager";
// The title of the palette manager's messages.
inline constexpr char MessageTitle[] = "Palette Wondra!";

// The colour list of the rows, in their order.
std::string ColorList(const std::vector<PaletteRow>& rows);
// The rows of a colour list: every piece between ";" that splits at "=" into
// exactly two parts gives a row (caption, colour of the "#RRGGBB" text);
// other pieces are skipped.
std::vector<PaletteRow> ParseColorList(std::string_view list);
// The palette's name in a path: the file name after the last "/" or "\",
// cut before its first ".".
std::string PaletteName(std::string_view path);
// "dd MMM yyyy hh:mm:ss" with the locale's month abbreviation.
std::string TimeText(const QDateTime& time, const QLocale& locale);

struct ReadResult {
    enum class Outcome {
        Read,        // rows holds the palette
        NotAPalette, // no such file, no (whole) store file, or no palette entry
        Failed,      // a palette entry that cannot be read: error and errorText tell why
    };
    Outcome outcome = Outcome::NotAPalette;
    std::vector<PaletteRow> rows;
    int32_t error = 0;
    std::string errorText;
};

// Reads the palette file at the path; nothing is kept open.
ReadResult ReadPalette(const std::string& path);
// Reads the palette of a store already restored from a file.
ReadResult ReadPaletteStore(clsMemMan& store);

struct WriteResult {
    bool written = false;
    int32_t error = 0; // the store's Error and ErrorText when not written
    std::string errorText;
};

// Writes the rows as a palette file saved at the time; through a temporary
// file, so a failed write leaves an existing file whole.
WriteResult WritePalette(const std::string& path, const std::vector<PaletteRow>& rows, const QDateTime& time,
                         const QLocale& locale = QLocale::system());

// The messages of the palette manager for a file it cannot use and for an
// error with its number and description (lines split by a lone CR).
std::string NotAPaletteMessage();
std::string ErrorMessage(int32_t number, const std::string& description);

} // namespace palettefile
