/*
 * Keeps one print set-up dialog built in advance. A zero-delay single-shot timer starts the
 * building once the event loop runs; Run takes the dialog out, shows it and restarts the timer for
 * the next one. A snapshot of the printer's settings, taken at building, tells Run whether the
 * dialog is still current.
 */
#include "app/AheadPrinterSetup.h"

#include <QPrintDialog>
#include <utility>

QPrintDialog* NewPrinterSetupDialog(QPrinter& printer, QWidget* owner) {
    auto* dialog = new QPrintDialog(&printer, owner);
    dialog->setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    return dialog;
}

// A setting left out here could change without Run noticing that the dialog is out of date.
AheadPrinterSetup::SetUp AheadPrinterSetup::SetUp::Of(const QPrinter& printer) {
    return {.format = printer.outputFormat(),
            .printerName = printer.printerName(),
            .outputFile = printer.outputFileName(),
            .page = printer.pageLayout(),
            .color = printer.colorMode(),
            .copies = printer.copyCount(),
            .duplex = printer.duplex(),
            .resolution = printer.resolution()};
}

AheadPrinterSetup::AheadPrinterSetup(QPrinter& printer, QWidget& owner) : printer_(printer), owner_(&owner) {
    idle_.setSingleShot(true);
    QObject::connect(&idle_, &QTimer::timeout, [this] { make(); });
    idle_.start(0);
}

// The QPointer is null if the owner has already destroyed the dialog as its child, so nothing is
// deleted twice.
AheadPrinterSetup::~AheadPrinterSetup() { delete dialog_.data(); }

void AheadPrinterSetup::make() {
    discard();
    if (!owner_)
        return;
    dialog_ = NewPrinterSetupDialog(printer_, owner_);
    // Its controls take their style and fonts now, not as it first shows.
    dialog_->ensurePolished();
    madeFrom_ = SetUp::Of(printer_);
}

void AheadPrinterSetup::discard() {
    // (Deleted at the loop's next turn: it walks its own controls.)
    if (dialog_)
        dialog_->deleteLater();
    dialog_ = nullptr;
}

void AheadPrinterSetup::Renew() {
    discard();
    idle_.start(0);
}

bool AheadPrinterSetup::Run(const std::string& title) {
    // A pending timer would otherwise fire inside exec's event loop and build a second dialog.
    idle_.stop();
    if (!dialog_ || madeFrom_ != SetUp::Of(printer_))
        make();
    // Emptied before exec, so that a Renew during its event loop cannot discard the dialog on
    // screen.
    const QPointer<QPrintDialog> shown = std::exchange(dialog_, nullptr);
    if (!shown)
        return false;
    shown->setWindowTitle(QString::fromStdString(title));
    const bool confirmed = shown->exec() == QDialog::Accepted;
    // Null when the dialog was destroyed along with its owner while exec ran.
    if (shown)
        shown->deleteLater();
    idle_.start(0);
    return confirmed;
}
