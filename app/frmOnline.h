#pragma once

#include "app/OnlinePages.h"

#include <QDialog>
#include <cstdint>
#include <string>

class QLabel;
class QPushButton;
class QTextBrowser;
class ZbstatusBar;
class ZbtoolBar;

namespace modMain {
class Jobs;
}
namespace platform::gui {
class UrlOpener;
}

// "Tesselo! online...": the page of one action (OnlinePage) in its
// colour scheme, and the page's form as native buttons "Cancel", a
// disabled "<<< Back" and "Next >>>". A button makes the address the page's
// form would go to and reads it as a reply (online::OnlineReply): Cancel
// closes the dialog; Finish, or Connect on the web-site and FAQ actions,
// closes it confirmed; any other address (the web application's) opens in
// the default browser (or, without one, is shown to the user) and the dialog
// closes unconfirmed.
//
//     frmOnline dialog(jobs, urls, {.Action = action, .ColorScheme = scheme});
//     if (dialog.Ask()) ...

// The action whose page the dialog shows, in which colour scheme.
struct OnlinePageChoice {
    int32_t Action = 0;
    int32_t ColorScheme = 0;
};

class frmOnline : public QDialog {
    Q_OBJECT

public:
    // The default browser's addresses go to urls, waited for in the
    // dialog's jobs of jobs (ForDialog); both must outlive the dialog.
    frmOnline(modMain::Jobs& jobs, platform::gui::UrlOpener& urls, OnlinePageChoice request, QWidget* parent = nullptr);

    // Shown modally: true when Finish (or Connect on the web-site and FAQ
    // actions) closed it, the only answer it gives; false for Cancel, the
    // close box, Escape and an address handed to the browser.
    bool Ask();

protected:
    // The page is built when the dialog is first shown, before it is drawn.
    void showEvent(QShowEvent* event) override;

private:
    void Load();
    void ShowAction();
    void ShowPage(const std::string& body);
    // The browser's answer to the form sent with the button.
    void Submit(const std::string& button, const std::string& value);

    modMain::Jobs& jobs_;
    platform::gui::UrlOpener& urls_;
    const OnlinePageChoice request_;
    online::PageForm form_;
    bool loaded_ = false;

    // The form's controls, each named as here (tests find them by name).
    ZbtoolBar* ZbtoolBar1;
    ZbtoolBar* ZbtoolBar2;
    ZbtoolBar* ZbtoolBar3;
    ZbstatusBar* ZbstatusBar1;
    QLabel* Image1;
    QLabel* lblAction;
    QTextBrowser* www;
    QPushButton* cmdCancel;
    QPushButton* cmdBack;
    QPushButton* cmdNext;
};
