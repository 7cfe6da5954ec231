/*
 * Shows an HTML page in a dialog of fixed size and prints it on request. The page is built at the
 * first show, the printer at its first use, and both are then kept, so a later print starts from
 * the same printer object. Print passes two gates, the printing service's answer and the user's
 * consent, before the browser's document goes to that printer.
 */
#include "app/frmSysInfo.h"

#include "app/PrintingService.h"
#include "app/SystemInfoPage.h"
#include "core/ui/Jobs.h"
#include "platform/widgets/GuardedApplication.h"
#include "platform/widgets/TwipsGeometry.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextBrowser>

using platform::widgets::guardedCommand;

frmSysInfo::frmSysInfo(modMain::Jobs& jobs, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), jobs_(jobs) {
    setWindowTitle(QStringLiteral("System information"));
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSizeF(8.25);
    setFont(tahoma);
    platform::gui::resizeTwips(*this, 5700, 3645);
    setFixedSize(size());

    WebBrowser1 = new QTextBrowser(this);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    // A click on a link leaves the page in place.
    WebBrowser1->setOpenLinks(false);
    platform::gui::setGeometryTwips(*WebBrowser1, {60, 60, 5535, 2865});
    cmdPrint = new QPushButton(QStringLiteral("&Print"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    platform::gui::setGeometryTwips(*cmdPrint, {3000, 3120, 1245, 375});
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    platform::gui::setGeometryTwips(*cmdOK, {4350, 3120, 1245, 375});

    connect(cmdPrint, &QPushButton::clicked, this, guardedCommand([this] { Print(); }));
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
}

// Defined here, where QPrinter is a complete type; the header only declares it, and unique_ptr
// needs the whole type to delete it.
frmSysInfo::~frmSysInfo() = default;

void frmSysInfo::showEvent(QShowEvent* event) {
    if (!loaded_) {
        // A window hidden and shown again keeps the page it has.
        loaded_ = true;
        Load();
    }
    QDialog::showEvent(event);
}

void frmSysInfo::Load() {
    // Built in one step: when any part fails the page stays empty and the
    // window opens all the same.
    std::string page;
    try {
        page = SystemInfoPage(CurrentSystemFacts());
    } catch (const std::exception&) {
        page.clear();
    }
    WebBrowser1->setHtml(QString::fromStdString(page));
}

QPrinter& frmSysInfo::Printer() {
    // (Made as Qt asks the printing service, so only once it answers.)
    if (!printer_)
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer_;
}

void frmSysInfo::Print() {
    // Comes before the first call of Printer(), which would otherwise have to wait for the service
    // itself.
    if (!PrintingReached(PrintingService::Program().Check(jobs_.ForDialog())))
        return;
    QPrintDialog dialog(&Printer(), this);
    if (dialog.exec() == QDialog::Accepted)
        WebBrowser1->document()->print(&Printer());
}
