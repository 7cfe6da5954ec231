#include "app/frmSysInfo.h"

#include "app/SystemInfoPage.h"
#include "platform/widgets/GuardedApplication.h"
#include "platform/widgets/TwipsGeometry.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextBrowser>

using platform::widgets::guardedCommand;

frmSysInfo::frmSysInfo(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    setWindowTitle(QStringLiteral("System information"));
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSizeF(8.25);
    setFont(tahoma);
    platform::gui::resizeTwips(*this, 5700, 3645);
    setFixedSize(size());

    WebBrowser1 = new QTextBrowser(this);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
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

frmSysInfo::~frmSysInfo() = default;

void frmSysInfo::showEvent(QShowEvent* event) {
    if (!loaded_) {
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

void frmSysInfo::Print() {
    QPrintDialog dialog(printer_.get(), this);
    if (dialog.exec() == QDialog::Accepted)
        WebBrowser1->document()->print(printer_.get());
}
