/*
 * Runs one drawing dialog per call on the shared design and returns when it closes. The text and
 * symbols dialogs are borrowed and run again on each call, while the symmetry, roll and gradient
 * dialogs are built on the stack and are gone before the call returns.
 */
#include "grid/GridDialogLauncher.h"

#include "grid/StampDialogs.h"
#include "grid/frmSymmetry.h"

// An empty showModal is replaced by exec() here, so the methods below call showModal_ without
// testing it.
GridDialogLauncher::GridDialogLauncher(DesignPicture& design, TextStampDialog* textDialog,
                                       SymbolStampDialog* symbolDialog, GradientDialogServices gradientServices,
                                       QWidget* parent, ShowModal showModal)
    : design_(design), textDialog_(textDialog), symbolDialog_(symbolDialog),
      gradientServices_(std::move(gradientServices)), parent_(parent),
      showModal_(showModal ? std::move(showModal) : [](QDialog& dialog) { dialog.exec(); }) {}

bool GridDialogLauncher::ShowTextDialog(GridTextStamp& stamp) {
    // With no dialog the && stops before Run, so the answer is false and stamp is left as passed.
    return textDialog_ && textDialog_->Run(stamp, design_);
}

bool GridDialogLauncher::ShowSymbolsDialog(GridSymbolStamp& stamp) {
    return symbolDialog_ && symbolDialog_->Run(stamp, design_);
}

void GridDialogLauncher::ShowSymmetryDialog(int16_t GridWidth, int16_t GridHeight) {
    frmSymmetry dialog(frmSymmetry::Step::Mirror, design_, GridWidth, GridHeight, parent_);
    showModal_(dialog);
}

void GridDialogLauncher::ShowRollDialog(int16_t GridWidth, int16_t GridHeight) {
    frmSymmetry dialog(frmSymmetry::Step::Roll, design_, GridWidth, GridHeight, parent_);
    showModal_(dialog);
}

void GridDialogLauncher::ShowGradientDialog(int16_t GridWidth, int16_t GridHeight) {
    frmGradient dialog(gradientServices_, design_, GridWidth, GridHeight, parent_);
    showModal_(dialog);
}
