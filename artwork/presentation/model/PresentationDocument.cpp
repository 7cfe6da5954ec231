/*
 * Turns a presentation's values into a keyed store and back. Writing builds one row, stores it as
 * the header, then refills it and stores it as the record. Reading restores a file into a store,
 * checks its kind, its column count and its entry in that order, and then converts the values one
 * by one. A failed check refuses the whole document with a reason, while a single bad value is
 * only left out, and the caller can fill it from defaults with over.
 */
#include "artwork/presentation/model/PresentationDocument.h"

#include "core/services/DocumentStore.h"
#include "platform/RunTimeError.h"

#include <algorithm>
#include <utility>
#include <vector>

using core::Variant;

namespace artwork {

namespace {

constexpr const char* HeaderEntry = "$$Header$$";
constexpr const char* Version = "1.0";

// Value positions of the "Presentation" entry.
enum Value : size_t {
    // The positions run from 0 to 17 and so fill the 18 columns. They are the file's layout: a
    // name inserted in the middle would shift those after it, and files already saved would be
    // misread.
    Source,
    Caption,
    // Position 2 in the header and in the record alike; readStore does not read it.
    SavedDate,
    FontName,
    Bold,
    Italic,
    Shadow,
    CaptionColor,
    FontSize,
    Width,
    Height,
    BorderColor,
    BorderSize,
    FrameColor,
    FrameSize,
    ShadowOffset,
    ShadowColor,
    ShadowDirection,
};

// The conversions of the run time; a value that does not convert is none.
template <typename Value, typename Convert>
auto converted(Value& value, Convert convert) -> std::optional<decltype(convert(value))> {
    // Only RunTimeError counts as a failed conversion; any other exception passes on to the
    // caller.
    try {
        return convert(value);
    } catch (const RunTimeError&) {
        return std::nullopt;
    }
}

// A text the value holds is moved out of it.
std::optional<std::string> text(Variant& value) {
    // Once its text is moved out, the value in the row must not be read again.
    return converted(value, [](Variant& v) { return std::move(v).toString(); });
}

std::optional<int32_t> color(const Variant& value) {
    // Colours have no range check: whatever converts to a 32-bit number is accepted.
    return converted(value, [](const Variant& v) { return v.toLong(); });
}

std::optional<int16_t> inRange(const Variant& value, ValueRange range) {
    const std::optional<int16_t> number = converted(value, [](const Variant& v) { return v.toInteger(); });
    // A failed conversion and a number out of range end alike. With FontSizeRange, 5 gives nothing
    // and 6 gives 6.
    if (!number || !range.holds(*number))
        return std::nullopt;
    return number;
}

std::optional<int16_t> checkValue(const Variant& value) {
    // A stored 0 or 1 comes back as it is, 2 becomes 1, and 3 lies outside the range and gives
    // nothing. An empty optional never equals Grey, so it falls through to the last return.
    const std::optional<int16_t> read = inRange(value, CheckStateRange);
    if (read == CheckValue::Grey)
        return CheckValue::Ticked;
    return read;
}

} // namespace

// Works on its own copy of the defaults: a width read as 300 replaces the default 400, and a width
// not read leaves 400. Being const, it copies the texts it takes, so a caller with a large image
// text should move that out first, as PresentationModel::Read does.
PresentationValues PresentationRead::over(PresentationValues v) const {
    v.sourceImage = sourceImage.value_or(v.sourceImage);
    v.caption = caption.value_or(v.caption);
    v.fontName = fontName.value_or(v.fontName);
    v.bold = bold.value_or(v.bold);
    v.italic = italic.value_or(v.italic);
    v.shadow = shadow.value_or(v.shadow);
    v.captionColor = captionColor.value_or(v.captionColor);
    v.fontSize = fontSize.value_or(v.fontSize);
    v.width = width.value_or(v.width);
    v.height = height.value_or(v.height);
    v.borderColor = borderColor.value_or(v.borderColor);
    v.borderSize = borderSize.value_or(v.borderSize);
    v.frameColor = frameColor.value_or(v.frameColor);
    v.frameSize = frameSize.value_or(v.frameSize);
    v.shadowOffset = shadowOffset.value_or(v.shadowOffset);
    v.shadowColor = shadowColor.value_or(v.shadowColor);
    v.shadowDirection = shadowDirection.value_or(v.shadowDirection);
    return v;
}

clsMemMan PresentationStore(PresentationValues values, core::Date saved) {
    clsMemMan store;
    // Must agree with the length of the rows stored below, since readStore refuses a store with
    // any other column count.
    store.Columns(PresentationColumns);
    // The header's array is then overwritten for the record, so the record
    // keeps the save date as its value 2.
    std::vector<Variant> row(PresentationColumns, Variant(int16_t{0}));
    // The header uses only values 0 to 2; the remaining 15 stay at the Integer 0 the row was
    // filled with.
    row[0] = PresentationKind;
    row[1] = Version;
    row[SavedDate] = saved;
    // The row is passed without std::move because it is still needed for the record.
    store.SetVariable(HeaderEntry, row);

    // The picture and the caption are taken over: tens of megabytes and
    // millions of characters.
    row[Source] = std::move(values.sourceImage);
    row[Caption] = std::move(values.caption);
    row[FontName] = values.fontName;
    row[Bold] = values.bold;
    row[Italic] = values.italic;
    row[Shadow] = values.shadow;
    row[CaptionColor] = values.captionColor;
    row[FontSize] = values.fontSize;
    row[Width] = values.width;
    row[Height] = values.height;
    row[BorderColor] = values.borderColor;
    row[BorderSize] = values.borderSize;
    row[FrameColor] = values.frameColor;
    row[FrameSize] = values.frameSize;
    row[ShadowOffset] = values.shadowOffset;
    row[ShadowColor] = values.shadowColor;
    row[ShadowDirection] = values.shadowDirection;
    // This is the last use of the row, so it can be moved, and the image text with it.
    store.SetVariable(PresentationEntry, std::move(row));
    return store;
}

namespace {

// The document in the store, its values copied or taken out.
std::optional<PresentationRead> readStore(clsMemMan& store, std::string* refusal, bool takeValues) {
    // The refusal pointer may be null, in which case the reason is dropped and only the empty
    // result tells of the failure.
    const auto refuse = [refusal](std::string reason) -> std::optional<PresentationRead> {
        if (refusal)
            *refusal = std::move(reason);
        return std::nullopt;
    };
    // This check is handed the refusal pointer itself, so no reason is added here.
    if (!modMain::IsDocumentOfKind(store, PresentationKind, refusal))
        return std::nullopt;
    // A store of other columns is no presentation: the values it lacks would
    // read as empty (black colours, the first shadow direction), and those it
    // has beyond are no presentation's.
    if (store.Columns() != PresentationColumns)
        return refuse("The document's entries have " + std::to_string(store.Columns()) +
                      " values; a presentation's have " + std::to_string(PresentationColumns) + ".");
    std::vector<Variant> row(PresentationColumns);
    // Taking removes the values from the store, while getting leaves them there. Either way false
    // means that the entry is missing.
    if (!(takeValues ? store.TakeVariable(PresentationEntry, row) : store.GetVariable(PresentationEntry, row)))
        return refuse(std::string("The document has no entry \"") + PresentationEntry + "\".");

    PresentationRead read;
    // The row is local, so text may move out of it even when the store itself is to stay intact.
    // Each value converts independently, so one that fails does not stop the others.
    read.sourceImage = text(row[Source]);
    read.caption = text(row[Caption]);
    read.fontName = text(row[FontName]);
    read.bold = checkValue(row[Bold]);
    read.italic = checkValue(row[Italic]);
    read.shadow = checkValue(row[Shadow]);
    read.captionColor = color(row[CaptionColor]);
    read.fontSize = inRange(row[FontSize], FontSizeRange);
    read.width = inRange(row[Width], BoxSizeRange);
    read.height = inRange(row[Height], BoxSizeRange);
    read.borderColor = color(row[BorderColor]);
    read.borderSize = inRange(row[BorderSize], BorderSizeRange);
    read.frameColor = color(row[FrameColor]);
    read.frameSize = inRange(row[FrameSize], FrameSizeRange);
    read.shadowOffset = inRange(row[ShadowOffset], ShadowOffsetRange);
    read.shadowColor = color(row[ShadowColor]);
    read.shadowDirection = inRange(row[ShadowDirection], ShadowDirectionRange);
    return read;
}

} // namespace

std::optional<PresentationRead> ReadPresentationStore(clsMemMan& store, std::string* refusal) {
    return readStore(store, refusal, false);
}

std::optional<PresentationRead> ReadPresentationStore(clsMemMan&& store, std::string* refusal) {
    // Inside the function the named parameter is an lvalue, so the flag, not the reference type,
    // is what makes readStore take the values.
    return readStore(store, refusal, true);
}

std::optional<PresentationRead> ReadPresentationFile(const std::string& path, std::string& refusal,
                                                     const std::function<void()>& beforeRow) {
    clsMemMan store;
    // Cleared first, so that a reason left from an earlier read does not survive a successful one.
    refusal.clear();
    if (!modMain::RestoreDocument(store, path, PresentationKind, &refusal, beforeRow))
        return std::nullopt;
    // The store is local and about to go, so std::move picks the overload that takes the values
    // out.
    return ReadPresentationStore(std::move(store), &refusal);
}

} // namespace artwork
