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
// one use, it asks nothing of its caller:
//
//     if (const std::optional<CommitGrid> grid = frmExfCommit(owner).Ask()) ...
class frmExfCommit : public QDialog {
    Q_OBJECT

public:
    explicit frmExfCommit(QWidget* parent = nullptr);

    // Shown modally: the size when "&OK" closed it, nothing after
    // "&Cancel", the Escape key or the close box.
    std::optional<CommitGrid> Ask();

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
