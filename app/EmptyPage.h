#pragma once

#include "core/ui/DocumentPage.h"
#include "core/ui/MainWindowRoles.h"

#include <QWidget>
#include <memory>

class frmWondra;

// What a tab holds while its page is not part of the program: a blank area
// in the window's colour that gives the tool bars no buttons, has no picture
// and never keeps the program from closing.
class EmptyPage : public QWidget, public modMain::DocumentPage {
    Q_OBJECT

public:
    explicit EmptyPage(modMain::MainWindowToolBars& bars);

    static std::unique_ptr<modMain::DocumentPage> Make(frmWondra& window);

    QWidget& PageWidget() override { return *this; }
    void Initialize() override;
    bool Terminate() override { return true; }
    void ToolTopSelect(int32_t) override {}
    void SetBackColor(int32_t color) override;
    platform::gui::Picture Workpicture() override { return {}; }
    bool WorkpictureIsArtWork() const override { return false; }

private:
    modMain::MainWindowToolBars& bars_;
};
