#pragma once

#include <QDialog>
#include <memory>

class QPrinter;
class QPushButton;
class QTextBrowser;

// "System information": the program's version and the computer's texts as a
// small table (SystemInfoPage), which the user can print.
class frmSysInfo : public QDialog {
    Q_OBJECT

public:
    explicit frmSysInfo(QWidget* parent = nullptr);
    ~frmSysInfo() override;

    // The printer that Print offers in its dialog; tests point it at a file.
    QPrinter& Printer() { return *printer_; }
    // The system's print dialog, then the page as shown; a cancel prints
    // nothing.
    void Print();

protected:
    // The page is built when the window is first shown, before it is drawn.
    void showEvent(QShowEvent* event) override;

private:
    void Load();

    std::unique_ptr<QPrinter> printer_;
    bool loaded_ = false;

    // The form's controls, each named as here (tests find them by name).
    QTextBrowser* WebBrowser1;
    QPushButton* cmdPrint;
    QPushButton* cmdOK;
};
