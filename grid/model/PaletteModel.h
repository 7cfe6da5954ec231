#pragma once

#include "grid/model/clsZbPaletteItem.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// One row of the palette manager's list.
struct PaletteRow {
    int32_t Color = 0;
    std::string Caption;

    bool operator==(const PaletteRow&) const = default;
};

// The palette manager's scroll bar over its rows.
struct PaletteScrollBar {
    bool Enabled = false;
    int32_t Max = 1;
    int32_t LargeChange = 1;
    int32_t Value = 0;
};

// The current palette of the palette manager: its rows (a colour and a
// caption each, numbered 1 to RowCount() from the top), the highlighted
// row, the scroll position over the rows, the palette's name and whether it
// changed since it was last opened, saved or discarded. The dialog shows it;
// everything it decides is here.
//
// Captions never hold ";" or "=" (a palette file could not give them back),
// never start or end with a blank and are never empty: AddRow strips those
// characters and the blanks and takes the colour's name for an emptied
// caption. After SortRows they are unique without regard to case and in
// ascending order.
class PaletteModel {
public:
    // The height of one row and the number of rows the list shows at once.
    static constexpr int32_t RowHeightTwips = 345;
    static constexpr int32_t RowsShown = 5;
    // Longest caption the user can type.
    static constexpr int CaptionLength = 24;

    int32_t RowCount() const { return static_cast<int32_t>(rows_.size()); }
    const PaletteRow& Row(int32_t k) const { return rows_.at(static_cast<size_t>(k - 1)); }
    const std::vector<PaletteRow>& Rows() const { return rows_; }
    // Changes whenever rows are added, removed or reordered, so a view can
    // tell that a row number now means another row.
    uint64_t Generation() const { return generation_; }

    // The colour table's name of the colour, else its text "#RRGGBB".
    static std::string DefaultCaption(int32_t color);
    // The caption without ";", "=" and blanks around it; DefaultCaption
    // when nothing is left.
    static std::string CleanCaption(const std::string& caption, int32_t color);

    // Appends a row with the cleaned caption; marks the palette modified.
    void AddRow(int32_t color, const std::string& caption);
    // Takes row k out (later rows move up), clears the highlight, updates
    // the scroll range and scrolls to position 1; marks the palette
    // modified. Nothing for a row that does not exist.
    void RemoveRow(int32_t k);
    void ClearRows();
    // Orders the rows by caption without regard to case; of rows whose
    // captions are equal that way one stays, with the first one's caption
    // and the last one's colour. Takes time in proportion to n log n.
    void SortRows();
    // More than RowsShown rows: the bar is enabled with Max rows - 5 and
    // LargeChange (rows - 5) / 20 + 1 rounded half to even; otherwise it is
    // disabled with Max and LargeChange 1.
    void UpdateScrollRange();
    // Moves the list to bar position v (clamped to 0..Max); with the bar
    // disabled the list stays at its top.
    void ScrollToRow(int32_t v);
    // Scrolls the first row of the colour to the fifth place shown (or as
    // far as the list goes); nothing when no row has the colour.
    void ScrollToColor(int32_t color);
    // The text when no row but k has it as caption without regard to case,
    // else the first of text_1, text_2, ... that none has.
    std::string UniqueCaption(const std::string& text, int32_t k) const;
    // Adds a row of the colour under a unique cleaned caption and sorts;
    // false, only scrolling to it, when a row has the colour already.
    bool AddColor(int32_t color, const std::string& caption);
    // Removes the first row of the colour; false when there is none.
    bool RemoveColor(int32_t color);
    // Adds the eight default colours: black, red, green, blue, yellow,
    // magenta, cyan and white.
    void SetDefaultPalette();
    // One entry per row in row order; a row whose caption (without regard to
    // case) came before is left out.
    std::vector<clsZbPaletteItem> CurrentPalette() const;
    // Replaces the rows by a palette read from a file of that name: sorted,
    // scrolled to position 1, named, not modified.
    void LoadPalette(const std::vector<PaletteRow>& rows, const std::string& name);

    // Takes the caption typed into row k: cleaned, made unique, the
    // highlight cleared; when it now differs from the caption the row had
    // when it got the focus, sorts and scrolls to the row's colour. True
    // when it sorted.
    bool CommitCaption(int32_t k, const std::string& typed, const std::string& captionOnFocus);

    // Rows added or removed since the palette was last opened, saved or
    // discarded.
    bool Modified() const { return modified_; }
    void SetModified(bool modified) { modified_ = modified; }

    // The row whose caption has the focus; 0 for none.
    int32_t HighlightedRow() const { return highlighted_; }
    void SetHighlightedRow(int32_t k) { highlighted_ = k; }

    // "Default" until a palette file is read, then the file's base name.
    const std::string& CurrentPaletteName() const { return name_; }
    // The palette panel's caption: "Palette: (default)", then "Palette: "
    // and the name of the palette file read.
    const std::string& PanelCaption() const { return panelCaption_; }
    // The name the save dialog proposes: the panel caption after its first
    // blank without "(" and ")".
    std::string ProposedFileName() const;

    const PaletteScrollBar& ScrollBar() const { return scrollBar_; }
    // Top of the moving rows area in the list's viewport, and its height,
    // in twips; row k stands RowTop(k) twips from the viewport's top.
    int32_t RowsAreaTop() const { return rowsAreaTop_; }
    int32_t RowsAreaHeight() const { return RowCount() * RowHeightTwips; }
    int32_t RowTop(int32_t k) const { return rowsAreaTop_ + (k - 1) * RowHeightTwips + 3; }

    // Whether the caller may go on with an action that drops the palette:
    // true when it is not modified or has no rows; otherwise askToSave
    // decides: No (false) marks it unmodified and gives true, Yes gives what
    // save gives.
    bool PromptToSavePalette(const std::function<bool()>& askToSave, const std::function<bool()>& save);

private:
    int32_t FirstRowOf(int32_t color) const; // 0 when none
    // UpdateScrollRange for that many rows.
    void UpdateScrollRange(int32_t rows);

    std::vector<PaletteRow> rows_;
    uint64_t generation_ = 0;
    bool modified_ = false;
    int32_t highlighted_ = 0;
    std::string name_ = "Default";
    std::string panelCaption_ = "Palette: (default)";
    PaletteScrollBar scrollBar_;
    int32_t rowsAreaTop_ = 0;
};
