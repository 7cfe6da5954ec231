#pragma once

#include "grid/model/PadDirection.h"
#include "platform/gui/DrawSurface.h"

#include <QDialog>
#include <QImage>
#include <cstdint>
#include <string>

class DesignPicture;
class DirectionPad;
class QGroupBox;
class QPushButton;

namespace imaging {
class PictureArea;
}

// "Symmetry Wondra!" and "Roll Wondra!": one dialog for the two tools that
// step a private working copy of the design (one pixel per cell) with the
// direction pad, showing it magnified after every step. The symmetry dialog
// mirrors one half onto the other (the diagonals only on square designs);
// the roll dialog shifts the whole design by one cell, round the edges.
// Steps add up until "&Reset" goes back to the design, "&OK" hands the
// working copy to the design, or "&Cancel" (or Escape, or the close box)
// leaves it. Enter presses "&Reset".
class frmSymmetry : public QDialog {
    Q_OBJECT

public:
    enum class Step { Mirror, Roll };

    static constexpr int16_t PreviewTwips = 6000;

    // The design is read on activation and on Reset, and written on OK; it
    // must outlive the dialog.
    frmSymmetry(Step step, DesignPicture& design, int16_t GridWidth, int16_t GridHeight, QWidget* parent = nullptr);

    // Activation, run each time the dialog is shown: the diagonals disabled
    // unless the design is square (symmetry only), the preview fitted, the
    // working copy taken from the design and shown.
    void activate();
    // One step named by the tag on the working copy (any other tag, the
    // empty one included, steps nothing), then the preview redrawn.
    void ApplyDirection(const std::string& Tag);
    // Symmetry only: disables the four diagonal buttons when the width
    // differs from the height.
    void DisableDiagonals();

    const QImage& WorkingCopy() const { return picDraw_; }
    // The design's size in cells it was made for.
    int16_t GridWidth() const { return gridWidth_; }
    int16_t GridHeight() const { return gridHeight_; }
    const platform::gui::DrawSurface& Preview() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void directionClick(const std::string& Tag);
    void loadWorkingCopy();
    void confirm();

    const int16_t gridWidth_;
    const int16_t gridHeight_;

    // The controls, by their names (also their object names).
    QGroupBox* frTile = nullptr;
    imaging::PictureArea* picTile = nullptr;
    QGroupBox* frDirection = nullptr;
    DirectionPad* padDirection = nullptr;
    QPushButton* cndReset = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    Step step_;
    DesignPicture& design_;
    QImage picDraw_;
};
