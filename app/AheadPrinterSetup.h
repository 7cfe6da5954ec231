#pragma once

#include <QPageLayout>
#include <QPointer>
#include <QPrinter>
#include <QString>
#include <QTimer>
#include <string>

class QPrintDialog;
class QWidget;

// The platform's print dialog in its set-up form, over owner, not shown yet:
// printer, paper, orientation, colour and copies, or a file to print to; no
// page range or selection.
QPrintDialog* NewPrinterSetupDialog(QPrinter& printer, QWidget* owner);

// The platform's set-up dialog of one printer, made ahead while the window
// is idle. Building the dialog and polishing its controls costs the window's
// thread tens of milliseconds, which Print setup would otherwise spend
// between the menu's click and the dialog's showing.
//
// Each dialog is shown once, as one made at the click would be: it was made
// from the printer's set-up as it stands, and a dialog made before the set-up
// changed is made again at the click. A dialog that closed, confirmed or
// not, is deleted at the loop's next turn and the next one is made at idle.
class AheadPrinterSetup {
public:
    // The first dialog is made, over owner, at the event loop's next idle
    // turn.
    AheadPrinterSetup(QPrinter& printer, QWidget& owner);
    ~AheadPrinterSetup();
    AheadPrinterSetup(const AheadPrinterSetup&) = delete;
    AheadPrinterSetup& operator=(const AheadPrinterSetup&) = delete;

    // The window the dialogs show over; none once it is gone.
    QWidget* owner() const { return owner_; }
    // Shows the dialog made ahead (made now when there is none, or the
    // printer's set-up changed since), titled so, modally: true when the
    // user confirmed, the printer then set up as chosen.
    bool Run(const std::string& title);
    // The printer's set-up was changed: the dialog made ahead is made again
    // at idle.
    void Renew();

    // What a set-up dialog shows of its printer.
    struct SetUp {
        QPrinter::OutputFormat format = QPrinter::NativeFormat;
        QString printerName;
        QString outputFile;
        QPageLayout page;
        QPrinter::ColorMode color = QPrinter::Color;
        int copies = 1;
        QPrinter::DuplexMode duplex = QPrinter::DuplexNone;
        int resolution = 0;

        static SetUp Of(const QPrinter& printer);
        bool operator==(const SetUp&) const = default;
    };

private:
    void make();
    void discard();

    QPrinter& printer_;
    QPointer<QWidget> owner_;
    // The dialog made ahead, and the set-up it was made from.
    QPointer<QPrintDialog> dialog_;
    SetUp madeFrom_;
    QTimer idle_;
};
