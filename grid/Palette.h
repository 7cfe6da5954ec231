#pragma once

#include "grid/model/PaletteStripModel.h"

#include <QWidget>
#include <cstdint>
#include <string>

class PaletteSource;
class QGroupBox;
class QMenu;

// The palette strip: the colours of the current palette as square cells,
// ten to a row, in a frame captioned with the palette's name. A press on a
// cell makes its colour current; with ShowPopups a right press (without
// Shift) also offers to remove the colour. A change of the palette shows at
// the next Show.
class Palette : public QWidget {
    Q_OBJECT

public:
    explicit Palette(PaletteSource& source, QWidget* parent = nullptr);

    // The frame's back colour, also that of the lines between the cells and
    // of the empty cells; the cells take it at the next Show.
    int32_t BackColor() const { return backColor_; }
    void setBackColor(int32_t color);

    // Reads the current palette and its name, draws the cells and the
    // caption "Palette (name)", sizes the strip, and announces the smallest
    // colour as the current one (NewCurrentColor).
    void Show();

    int32_t CurrentColor = 0;
    // The side of a cell in pixels, its line included; hosts set it before
    // the first Show.
    int16_t CellSize = 0;
    bool ShowPopups = false;

    // The index of the last colour shown; -1 for none.
    int32_t LastIndex() const { return cells_.LastIndex(); }
    const PaletteStripModel& Cells() const { return cells_; }

signals:
    void StatusChange(const std::string& Status);
    void RemoveColor(int32_t Color);
    void NewCurrentColor(int32_t Color);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pressed(QMouseEvent& event);
    void moved(QMouseEvent& event);

    // The controls, by their names (also their object names).
    QGroupBox* frPal;
    QWidget* picPal;
    QMenu* mnuPopup;

    PaletteSource& source_;
    PaletteStripModel cells_;
    int32_t backColor_;
    int32_t drawnBackColor_;
};
