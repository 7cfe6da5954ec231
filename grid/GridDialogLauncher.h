#pragma once

#include "grid/frmGradient.h"
#include "grid/model/GridDesignServices.h"

#include <QPointer>
#include <functional>

class DesignPicture;
class QDialog;
class QWidget;
class SymbolStampDialog;
class TextStampDialog;

// Opens the grid's drawing dialogs for the design model, each made for one
// use, shown modally and discarded: the text and symbols dialogs through
// their interfaces (a missing one is a cancelled one), the symmetry, roll
// and gradient dialogs on the design given. The model hands over and takes
// back its own state and takes the snapshots.
class GridDialogLauncher : public GridDrawingDialogs {
public:
    // Shows a dialog modally and returns when it is closed: exec() unless a
    // test drives the dialog instead.
    using ShowModal = std::function<void(QDialog&)>;

    // The design, the dialogs and the parent must outlive the launcher.
    GridDialogLauncher(DesignPicture& design, TextStampDialog* textDialog, SymbolStampDialog* symbolDialog,
                       GradientDialogServices gradientServices, QWidget* parent = nullptr, ShowModal showModal = {});

    bool ShowTextDialog(GridTextStamp& stamp) override;
    bool ShowSymbolsDialog(GridSymbolStamp& stamp) override;
    void ShowSymmetryDialog(int16_t GridWidth, int16_t GridHeight) override;
    void ShowRollDialog(int16_t GridWidth, int16_t GridHeight) override;
    void ShowGradientDialog(int16_t GridWidth, int16_t GridHeight) override;

private:
    DesignPicture& design_;
    TextStampDialog* textDialog_;
    SymbolStampDialog* symbolDialog_;
    GradientDialogServices gradientServices_;
    QPointer<QWidget> parent_;
    ShowModal showModal_;
};
