#pragma once

#include <QDialog>
#include <cstdint>
#include <optional>

class QLabel;
class QPushButton;
class ShapeControl;
class Zbslider;

// The grid size an art work is committed to.
struct CommitGrid {
    int16_t GridWidth;
    int16_t GridHeight;
};

// The "Commit art work" dialog: asks for the grid size, 1 to 150 cells a
// side (150 x 150 at first), to which the art work is committed. Made for
// one use and shown modally; its result is read after it closes: the size
// when "&OK" closed it, none after "&Cancel", the Escape key or the close
// box.
class frmExfCommit : public QDialog {
    Q_OBJECT

public:
    explicit frmExfCommit(QWidget* parent = nullptr);

    const std::optional<CommitGrid>& Result() const { return result_; }

private:
    std::optional<CommitGrid> result_;

    // The controls, under their own names (their object names too).
    Zbslider* sldWidth;
    Zbslider* sldHeight;
    // The instructions stand on a light yellow rounded note.
    ShapeControl* Shape1;
    QLabel* lblInstructions;
    QPushButton* cmdCancel;
    QPushButton* cmdOK;
};
