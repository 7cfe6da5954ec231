#pragma once

#include <QWidget>
#include <cstdint>
#include <string>
#include <vector>

class PaletteItem;
class PaletteModel;
class QScrollBar;

// The palette manager's list of rows ("Picture1"): the rows area
// ("picPalette") and its vertical scroll bar ("FlatScrollBar1") over a
// PaletteModel. Only the rows in view have widgets: a few PaletteItems,
// each showing the rows whose numbers leave the same remainder by their
// count, so a row keeps its widget (and the focus) while it stays in view
// and a palette of any length needs no more widgets.
class PaletteRowsView : public QWidget {
    Q_OBJECT

public:
    PaletteRowsView(PaletteModel& model, QWidget* parent = nullptr);

    // Shows the model: the bar's state, and the rows in view with their
    // colours, captions and highlight. A row whose caption is being edited
    // and that leaves the view or changes under the edit loses the focus and
    // the edit first.
    void Refresh();

    // The widget showing row k; null when the row is not in view.
    PaletteItem* ItemOfRow(int32_t k) const;
    QScrollBar& ScrollBar() const { return *FlatScrollBar1_; }

    // Takes the focus off the row that has it, so that its typed caption is
    // committed (RowLostFocus) before the palette changes.
    void FinishRowFocus();
    // The same without committing the typed caption.
    void DropRowFocus();

signals:
    void RowClick(int32_t k);
    void RowDelKey(int32_t k);
    void RowGotFocus(int32_t k);
    // The row lost the focus with this caption typed into it.
    void RowLostFocus(int32_t k, const std::string& typed);
    // The user moved the scroll bar to the value.
    void ScrollRequested(int32_t value);

private:
    struct Slot {
        PaletteItem* item;
        int32_t row = 0; // 0 when it shows none
        uint64_t generation = 0;
    };

    bool isVisible(int32_t k) const;
    PaletteItem* focusedItem() const;
    int32_t rowOf(const PaletteItem* item) const;
    void moveFocusOff(bool commit);

    PaletteModel& model_;
    QWidget* picPalette_;
    QScrollBar* FlatScrollBar1_;
    std::vector<Slot> slots_;
    bool dropping_ = false;
};
