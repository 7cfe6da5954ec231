#include "app/frmOnline.h"

#include "app/AddressHandOver.h"
#include "app/ControlNames.h"
#include "app/SplashArtwork.h"
#include "core/services/ProgramSite.h"
#include "core/ui/Jobs.h"
#include "platform/gui/ColorValue.h"
#include "platform/widgets/GuardedApplication.h"
#include "platform/widgets/TwipsGeometry.h"
#include "widgets/ZbstatusBar.h"
#include "widgets/ZbtoolBar.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTextBrowser>

using platform::gui::setGeometryTwips;
using platform::widgets::guardedCommand;

namespace {

constexpr double WidthTwips = 10185;
constexpr double HeightTwips = 6495;
// The page's buttons under the browser, right-aligned as the page's form
// places them: 75 pixels wide, 30 pixels after Cancel and 5 after Back.
constexpr double BrowserLeft = 780, BrowserTop = 1050, BrowserWidth = 8625, BrowserHeight = 4380;
constexpr double ButtonWidth = 1125, ButtonHeight = 375;

QFont tahoma(double points) {
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(points);
    return font;
}

// The top edge is 1050 + 4380 + 60 = 5490 twips, so a button ends at 5865, above the status bar
// that starts at 6495 - 480 = 6015.
QPushButton* pageButton(QWidget* parent, const char* name, const char* caption, double left) {
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(QLatin1String(name));
    // An auto-default button becomes the default by taking the focus; with that off, Enter stays
    // with cmdNext, which the constructor makes the default.
    button->setAutoDefault(false);
    setGeometryTwips(*button, {left, BrowserTop + BrowserHeight + 60, ButtonWidth, ButtonHeight});
    return button;
}

} // namespace

frmOnline::frmOnline(modMain::Jobs& jobs, platform::gui::UrlOpener& urls, OnlinePageChoice request, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), jobs_(jobs), urls_(urls), request_(request) {
    setWindowTitle(QStringLiteral("Tesselo! online..."));
    setFont(tahoma(8.25));
    platform::gui::resizeTwips(*this, WidthTwips, HeightTwips);
    setFixedSize(size());
    setAutoFillBackground(true);

    ZbtoolBar1 = new ZbtoolBar(this);
    ZbtoolBar2 = new ZbtoolBar(this);
    ZbtoolBar2->setGoesDown(true);
    ZbtoolBar3 = new ZbtoolBar(this);
    ZbtoolBar3->setGoesDown(true);
    // Scheme 0 holds until the first show, when Load sets the requested one.
    for (ZbtoolBar* bar : {ZbtoolBar1, ZbtoolBar2, ZbtoolBar3}) {
        bar->setButtons(1);
        bar->setFromDirection(1);
        bar->setColorScheme(0);
    }
    ZbstatusBar1 = new ZbstatusBar(this);
    ZbstatusBar1->setColorScheme(0);
    ZbstatusBar1->setFromDirection(5);
    setGeometryTwips(*ZbtoolBar1, {0, 0, WidthTwips, 375});
    setGeometryTwips(*ZbstatusBar1, {0, HeightTwips - 480, WidthTwips, 480});
    // The side bars fill the height between the top bar and the status bar: 6495 - 375 - 480 =
    // 5640 twips.
    setGeometryTwips(*ZbtoolBar2, {0, 375, 660, HeightTwips - 375 - 480});
    setGeometryTwips(*ZbtoolBar3, {WidthTwips - 660, 375, 660, HeightTwips - 375 - 480});

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    setGeometryTwips(*Image1, {660, 360, 8865, 675});
    lblAction = new QLabel(QStringLiteral("Action..."), this);
    lblAction->setObjectName(QStringLiteral("lblAction"));
    lblAction->setFont(tahoma(14.25));
    // The title takes the system's highlight colour as its text colour, from a copy of the label's
    // palette that has to be set back to take effect.
    QPalette title = lblAction->palette();
    title.setColor(QPalette::WindowText, title.color(QPalette::Active, QPalette::Highlight));
    lblAction->setPalette(title);
    platform::gui::moveTwips(*lblAction, 720, 480);
    lblAction->adjustSize();

    www = new QTextBrowser(this);
    www->setObjectName(QStringLiteral("www"));
    // With link opening off, a click on a link in the page does not navigate the browser away from
    // it.
    www->setOpenLinks(false);
    setGeometryTwips(*www, {BrowserLeft, BrowserTop, BrowserWidth, BrowserHeight});

    const double right = BrowserLeft + BrowserWidth;
    // The right edge is 780 + 8625 = 9405 twips, which puts Next at 8280, Back at 7080 and Cancel
    // at 5505.
    cmdNext = pageButton(this, "cmdNext", "Next >>>", right - ButtonWidth);
    cmdBack = pageButton(this, "cmdBack", "<<< Back", right - 2 * ButtonWidth - 75);
    cmdBack->setEnabled(false);
    cmdCancel = pageButton(this, "cmdCancel", "Cancel", right - 3 * ButtonWidth - 75 - 450);
    cmdNext->setDefault(true);
    for (QPushButton* button : {cmdCancel, cmdBack, cmdNext})
        button->hide();
    connect(cmdCancel, &QPushButton::clicked, this, guardedCommand([this] { Submit("Cancel", "Cancel"); }));
    connect(cmdNext, &QPushButton::clicked, this, guardedCommand([this] { Submit("Connect", "Next >>>"); }));
    NameControls({{ZbtoolBar1, "ZbtoolBar1"},
                  {ZbtoolBar2, "ZbtoolBar2"},
                  {ZbtoolBar3, "ZbtoolBar3"},
                  {ZbstatusBar1, "ZbstatusBar1"}});
}

bool frmOnline::Ask() { return exec() == QDialog::Accepted; }

void frmOnline::showEvent(QShowEvent* event) {
    // The flag is set before Load runs, so a later show event does not build the page again, even
    // when Load threw.
    if (!loaded_) {
        loaded_ = true;
        Load();
    }
    QDialog::showEvent(event);
}

void frmOnline::Load() {
    for (ZbtoolBar* bar : {ZbtoolBar1, ZbtoolBar2, ZbtoolBar3})
        bar->setColorScheme(request_.ColorScheme);
    ZbstatusBar1->setColorScheme(request_.ColorScheme);
    // The colours are read from the toolbar after its scheme was set; read earlier they would
    // still be those of scheme 0.
    QPalette colors = palette();
    colors.setColor(QPalette::Window, platform::gui::toQColor(ZbtoolBar1->ButtonBackColor()));
    setPalette(colors);
    Image1->setPixmap(
        QPixmap::fromImage(OnlineBanner(Image1->size(), ZbtoolBar1->ButtonBackColor(), ZbtoolBar1->FadeStartColor())));
    // The title at 720, 480 lies inside the banner's area, so the banner goes to the bottom of the
    // stacking order.
    Image1->lower();
    ShowAction();
}

void frmOnline::ShowAction() {
    const modMain::WebSite site = modMain::ConfiguredSite();
    const auto action = online::ActionPage(request_.Action, site.name);
    // Without a page for the action, ShowPage is not reached: the buttons stay hidden and form_
    // stays as constructed, so nothing can be submitted.
    if (!action)
        return; // the empty browser under the title "Action..."
    lblAction->setText(QString::fromStdString(action->title));
    // The label is in no layout and keeps the width of its old text until told otherwise; a longer
    // title would be cut off.
    lblAction->adjustSize();
    const online::PageColors colors{ZbtoolBar1->ButtonBackColor(), ZbtoolBar1->FadeStartColor()};
    if (action->kind == online::PageKind::Server) {
        // The facts are taken once and given to both the form and the page, so what is submitted
        // matches what the user was shown.
        const SystemFacts facts = CurrentSystemFacts();
        form_ = online::ServerForm(site.host, action->actionName, colors, facts);
        ShowPage(online::BuildServerPage(action->intro, action->actionName, colors, site.host, facts));
    } else {
        form_ = online::LocalForm();
        ShowPage(online::BuildLocalPage(action->intro, colors));
    }
}

void frmOnline::ShowPage(const std::string& body) {
    const online::PageColors colors{ZbtoolBar1->ButtonBackColor(), ZbtoolBar1->FadeStartColor()};
    www->setHtml(QString::fromStdString(online::OnlinePage(body, colors)));
    for (QPushButton* button : {cmdCancel, cmdBack, cmdNext})
        button->show();
}

// The pressed button's name and value join the fields of form_ in the address, as in an HTML form;
// the address and the action together decide the reply. Next goes in under the name "Connect".
void frmOnline::Submit(const std::string& button, const std::string& value) {
    const std::string address = online::SubmitAddress(form_, button, value);
    switch (online::OnlineReply(address, request_.Action)) {
    case online::Reply::Cancel: reject(); break;
    case online::Reply::Finish: accept(); break;
    case online::Reply::GoAhead:
        // The web application's pages run in the user's browser.
        OpenAddressInBrowser(jobs_.ForDialog(), urls_, address);
        reject();
        break;
    }
}
