#pragma once

#include <QDialog>
#include <memory>

class QPrinter;
class QPushButton;
class QTextBrowser;

namespace modMain {
class Jobs;
}

// "System information": the program's version and the computer's texts as a
// small table (SystemInfoPage), which the user can print.
class frmSysInfo : public QDialog {
    Q_OBJECT

public:
    // Its print reaches the printing service in the dialog's jobs of jobs,
    // which must outlive it.
    explicit frmSysInfo(modMain::Jobs& jobs, QWidget* parent = nullptr);
    ~frmSysInfo() override;

    // The printer that Print offers in its dialog, made at its first use;
    // tests point it at a file.
    QPrinter& Printer();
    // Once the printing service answered (PrintingService), the system's
    // print dialog, then the page as shown; a cancel prints nothing.
    void Print();

protected:
    // The page is built when the window is first shown, before it is drawn.
    void showEvent(QShowEvent* event) override;

private:
    void Load();

    modMain::Jobs& jobs_;
    std::unique_ptr<QPrinter> printer_;
    bool loaded_ = false;

    // The form's controls, each named as here (tests find them by name).
    QTextBrowser* WebBrowser1;
    QPushButton* cmdPrint;
    QPushButton* cmdOK;
};
