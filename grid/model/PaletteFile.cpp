/*
 * Palettes go to and from a file as one entry of a clsMemMan store, whose fourth value is the
 * colour list text. Writing builds that text from the rows and caches the store; reading restores
 * a store, looks up the entry and parses the text back into rows. Failures come back as results
 * carrying a number and a text, which ErrorMessage can put into words for the user.
 */
#include "grid/model/PaletteFile.h"

#include "core/model/clsColorLookup.h"
#include "core/model/clsMemMan.h"
#include "platform/RunTimeError.h"

#include <algorithm>

using core::Variant;

namespace palettefile {

namespace {

constexpr char CR = '\r';
constexpr int32_t Columns = 4;
// Counted from zero, so this is the last of the four columns.
constexpr size_t ColorListValue = 3;

ReadResult failed(int32_t number, const std::string& description) {
    ReadResult result;
    result.outcome = ReadResult::Outcome::Failed;
    result.error = number;
    result.errorText = description;
    return result;
}

} // namespace

// Each row ends with ";", the last one too. Captions are written as they are, so one holding ";"
// or "=" would not come back as the same row.
std::string ColorList(const std::vector<PaletteRow>& rows) {
    clsColorLookup& colors = modMain::SharedColorLookup();
    std::string list;
    for (const PaletteRow& row : rows)
        list += row.Caption + "=" + colors.RGBtoHEX(row.Color) + ";";
    return list;
}

std::vector<PaletteRow> ParseColorList(std::string_view list) {
    clsColorLookup& colors = modMain::SharedColorLookup();
    std::vector<PaletteRow> rows;
    size_t start = 0;
    // The bound includes the list's end, where substr still gives an empty piece. "a=#FF0000;" has
    // 10 characters: the first piece ends at 9, the second starts at 10, is empty and is skipped,
    // and start becomes 11, which ends the loop.
    while (start <= list.size()) {
        const size_t end = std::min(list.find(';', start), list.size());
        const std::string_view piece = list.substr(start, end - start);
        const size_t equals = piece.find('=');
        // Exactly one "=" is wanted: "a=b=#FF0000" gives no row. An empty caption before the "="
        // is accepted.
        if (equals != std::string_view::npos && piece.find('=', equals + 1) == std::string_view::npos)
            rows.push_back(
                {colors.HEXtoRGB(std::string(piece.substr(equals + 1))), std::string(piece.substr(0, equals))});
        start = end + 1;
    }
    return rows;
}

std::string PaletteName(std::string_view path) {
    const size_t slash = path.find_last_of("/\\");
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    // Cut at the first dot, so "reds.old.pal" gives "reds" and ".pal" an empty name; without a
    // dot, find gives npos and the whole name stays.
    return std::string(name.substr(0, name.find('.')));
}

std::string TimeText(const QDateTime& time, const QLocale& locale) {
    return locale.toString(time, QStringLiteral("dd MMM yyyy hh:mm:ss")).toStdString();
}

ReadResult ReadPalette(const std::string& path) {
    clsMemMan store;
    // A file that is no store file (damaged or of another kind) holds no
    // palette entry, like a missing one.
    if (!store.Restore(path))
        return {};
    return ReadPaletteStore(store);
}

ReadResult ReadPaletteStore(clsMemMan& store) {
    // Any result but 0 counts as no such entry, and the default result then says NotAPalette.
    if (store.FindVariable(EntryName) != 0)
        return {};
    // Checked before the values are fetched, since a store with fewer than four columns would have
    // the colour list read from beyond the vector's end.
    if (store.Columns() <= static_cast<int32_t>(ColorListValue))
        return failed(static_cast<int32_t>(ErrorNumber::SubscriptOutOfRange),
                      standardErrorDescription(static_cast<int>(ErrorNumber::SubscriptOutOfRange)));
    std::vector<Variant> values(static_cast<size_t>(store.Columns()));
    store.GetVariable(EntryName, values);
    ReadResult result;
    // A RunTimeError from reading the text or its colours drops the whole palette: the failed
    // result holds no rows, not those parsed so far.
    try {
        result.rows = ParseColorList(values[ColorListValue].toString());
    } catch (const RunTimeError& error) {
        return failed(error.number(), error.description());
    }
    result.outcome = ReadResult::Outcome::Read;
    return result;
}

WriteResult WritePalette(const std::string& path, const std::vector<PaletteRow>& rows, const QDateTime& time,
                         const QLocale& locale) {
    clsMemMan store;
    store.Columns(Columns);
    // The values go in column order; the colour list must stay fourth, where ReadPaletteStore
    // looks for it.
    store.SetVariable(EntryName, {Variant(int16_t(1)), Variant(TimeText(time, locale)), Variant(std::string()),
                                  Variant(ColorList(rows))});
    WriteResult result;
    result.written = store.Cache(path);
    if (!result.written) {
        // Taken from the store now, because it is gone once this function returns.
        result.error = store.Error();
        result.errorText = store.ErrorText();
    }
    return result;
}

std::string NotAPaletteMessage() {
    return std::string("That is not a valid palette file.") + CR + CR + "Press the OK button to continue.";
}

std::string ErrorMessage(int32_t number, const std::string& description) {
    return std::string("An error has happened...") + CR + CR + "Details: (" + std::to_string(number) + ") " +
           description + CR + CR + "Press the OK button to continue.";
}

} // namespace palettefile
