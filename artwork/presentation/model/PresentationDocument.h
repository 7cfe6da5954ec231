#pragma once

#include "core/model/Variant.h"
#include "core/model/clsMemMan.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// The presentation file: a keyed store of 18 value columns with the header
// entry "$$Header$$" (kind "Presentation", version "1.0", the save date) and
// the entry "Presentation", which holds the source picture as image text and
// the settings of the Presentation page's controls. Values in and values out:
// the page moves them into and out of its controls.
namespace artwork {

inline constexpr int32_t PresentationColumns = 18;
inline constexpr const char* PresentationKind = "Presentation";
inline constexpr const char* PresentationEntry = "Presentation";

// The range of a control of the page, both ends included.
struct ValueRange {
    int16_t min;
    int16_t max;
    bool holds(int32_t value) const { return value >= min && value <= max; }
};
inline constexpr ValueRange CheckStateRange{0, 2};

// How the file codes a check box.
namespace CheckValue {
inline constexpr int16_t Unticked = 0;
inline constexpr int16_t Ticked = 1;
inline constexpr int16_t Grey = 2;
} // namespace CheckValue
inline constexpr ValueRange FontSizeRange{6, 144};
inline constexpr ValueRange BoxSizeRange{64, 800};
inline constexpr ValueRange BorderSizeRange{0, 50};
inline constexpr ValueRange FrameSizeRange{0, 50};
inline constexpr ValueRange ShadowOffsetRange{1, 5};
inline constexpr ValueRange ShadowDirectionRange{0, 7};

// What the file stores, value by value (colours are colour values, red in
// the low byte).
struct PresentationValues {
    std::string sourceImage; // value 0: "" when the page has no source
    std::string caption;     // 1
    std::string fontName;    // 3
    int16_t bold = 0;        // 4, a CheckValue
    int16_t italic = 0;      // 5
    int16_t shadow = 0;      // 6
    int32_t captionColor = 0;
    int16_t fontSize = 18;
    int16_t width = 400;
    int16_t height = 400;
    int32_t borderColor = 0;
    int16_t borderSize = 0;
    int32_t frameColor = 0;
    int16_t frameSize = 0;
    int16_t shadowOffset = 2;
    int32_t shadowColor = 0;
    int16_t shadowDirection = 4; // 17
    bool operator==(const PresentationValues&) const = default;
};

// What a read gives: each value that converts to its type and lies in its
// control's range; nothing for one that does not, which the page skips. A
// check box that the file says is grey reads as ticked: earlier versions of
// this program wrote a ticked box as 2, and no box of the page is ever grey.
struct PresentationRead {
    std::optional<std::string> sourceImage;
    std::optional<std::string> caption;
    std::optional<std::string> fontName;
    std::optional<int16_t> bold;
    std::optional<int16_t> italic;
    std::optional<int16_t> shadow;
    std::optional<int32_t> captionColor;
    std::optional<int16_t> fontSize;
    std::optional<int16_t> width;
    std::optional<int16_t> height;
    std::optional<int32_t> borderColor;
    std::optional<int16_t> borderSize;
    std::optional<int32_t> frameColor;
    std::optional<int16_t> frameSize;
    std::optional<int16_t> shadowOffset;
    std::optional<int32_t> shadowColor;
    std::optional<int16_t> shadowDirection;

    // Values where the read gave one, the defaults' elsewhere.
    PresentationValues over(PresentationValues defaults) const;
};

// The store of the document, saved at the date given (values 2 of both
// entries). The source's image text moves into the store.
clsMemMan PresentationStore(PresentationValues values, core::Date saved);

// The document in a restored store. Nothing, with the reason for the user
// in *refusal when given, when the store is empty, has no "$$Header$$"
// entry, its kind (value 0) is not exactly "Presentation", it has other than
// 18 value columns, or it has no "Presentation" entry. The version is not
// looked at.
std::optional<PresentationRead> ReadPresentationStore(clsMemMan& store, std::string* refusal = nullptr);
// The same, the values taken out of a store that is read to be dropped,
// rather than copied: a picture's image text is tens of megabytes.
std::optional<PresentationRead> ReadPresentationStore(clsMemMan&& store, std::string* refusal = nullptr);

// Restores the file and reads it. Nothing, with the reason in refusal, when
// the file is no store (damaged or unreadable: the store's own reason) or
// holds no presentation (a missing file reads as an empty store); refusal
// is emptied when the file is read. beforeRow runs before each of the
// file's rows is read, and between the pieces of its picture's image text
// (a job's check that stops the read).
std::optional<PresentationRead> ReadPresentationFile(const std::string& path, std::string& refusal,
                                                     const std::function<void()>& beforeRow = {});

} // namespace artwork
