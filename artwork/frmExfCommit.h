#pragma once

#include <QDialog>
#include <cstdint>

class QLabel;
class QPushButton;
class ShapeControl;
class Zbslider;

// The "Commit art work" dialog: asks for the grid size, 1 to 150 cells a
// side (150 x 150 at first), to which the art work is committed. Made for
// one use and shown modally; its result is read from OK, GridWidth and
// GridHeight after it closes. "&Cancel", the Escape key and the close box
// leave OK false.
class frmExfCommit : public QDialog {
    Q_OBJECT

public:
    explicit frmExfCommit(QWidget* parent = nullptr);

    // True only when "&OK" closed the dialog.
    bool OK = false;
    int16_t GridWidth = 0;
    int16_t GridHeight = 0;

private:
    // The controls, under their own names (their object names too).
    Zbslider* sldWidth;
    Zbslider* sldHeight;
    // The instructions stand on a light yellow rounded note.
    ShapeControl* Shape1;
    QLabel* lblInstructions;
    QPushButton* cmdCancel;
    QPushButton* cmdOK;
};
