/*
 * Tests the system information window against a made-up system tree, and its printing against a
 * PDF file. Jobs run in place, so the page can be read as soon as show returns. The print dialog
 * is modal and is answered by a helper set up before the click.
 */
#include "ModalAnswer.h"
#include "SystemTree.h"
#include "app/frmSysInfo.h"
#include "core/ui/Jobs.h"
#include "platform/gui/Screen.h"
#include "testsupport/TempDir.h"
#include "testsupport/NamedControl.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextBrowser>
#include <filesystem>
#include <gtest/gtest.h>

using testsupport::named;
using testsupport::namedArray;

namespace fs = std::filesystem;

TEST(frmSysInfo, ShowsTheTableOfTheComputer) {
    SystemTree tree;
    // 524288 kB / 1024 gives the 512MB looked for below.
    tree.write("/proc/meminfo", "MemTotal: 524288 kB\n");
    // The angle brackets and the ampersand must reach the page as text and not as markup.
    tree.write("/etc/os-release", "PRETTY_NAME=\"Debian <12> & more\"\n");
    modMain::InlineJobs jobs;
    frmSysInfo window(jobs);
    window.show();
    const QString text = named<QTextBrowser>(window, "WebBrowser1")->toPlainText();
    for (const char* shown : {"Tesselo™", "1.0.0", "OS", "Debian <12> & more ()", "Speed", "0.0GHz", "Processors",
                              "Memory", "512MB", "Graphics"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(shown))) << shown << " in " << text.toStdString();
    EXPECT_EQ(named<QPushButton>(window, "cmdPrint")->text(), QStringLiteral("&Print"));
    EXPECT_EQ(named<QPushButton>(window, "cmdOK")->text(), QStringLiteral("&OK"));
}

TEST(frmSysInfo, PrintsThePageAfterThePrintDialogAndNothingOnCancel) {
    testsupport::TempDir dir;
    modMain::InlineJobs jobs;
    frmSysInfo window(jobs);
    window.show();
    const fs::path pdf = dir.path() / "information.pdf";
    // Sends the accepted print to a file, so no printer is needed.
    window.Printer().setOutputFormat(QPrinter::PdfFormat);
    window.Printer().setOutputFileName(QString::fromStdString(pdf.string()));
    {
        // Lives in a block of its own, so that it is gone before the next helper answers with
        // accept.
        ModalAnswer<QPrintDialog> cancel([](QPrintDialog& dialog) { dialog.reject(); });
        named<QPushButton>(window, "cmdPrint")->click();
        EXPECT_EQ(cancel.answered, 1);
    }
    EXPECT_FALSE(fs::exists(pdf));
    {
        ModalAnswer<QPrintDialog> print([](QPrintDialog& dialog) { dialog.accept(); });
        named<QPushButton>(window, "cmdPrint")->click();
        EXPECT_EQ(print.answered, 1);
    }
    ASSERT_TRUE(fs::exists(pdf));
    EXPECT_EQ(testsupport::readFile(pdf).substr(0, 5), "%PDF-");
}
