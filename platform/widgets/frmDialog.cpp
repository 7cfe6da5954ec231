#include "platform/widgets/frmDialog.h"

#include "platform/gui/NamedFont.h"
#include "platform/widgets/FormControls.h"
#include "platform/widgets/MessageDialog.h"
#include "platform/widgets/TwipsGeometry.h"
#include "platform/widgets/WrappingLabel.h"

#include <QApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <memory>
#include <utility>

namespace {

// A label of the message: plain text (messages hold file names, never
// markup) in the highlighted text colour, with no background of its own (the
// default), so the dialog's picture shows.
template <class Label>
Label* messageLabel(Label* label, const char* name, const platform::gui::TwipsRect& place) {
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    platform::gui::setGeometryTwips(*label, place);
    QPalette colors = label->palette();
    colors.setColor(QPalette::WindowText, colors.color(QPalette::HighlightedText));
    label->setPalette(colors);
    return label;
}

// Message lines are separated by a lone carriage return; a label breaks
// lines at line feeds.
QString displayText(const std::string& text) {
    QString shown = QString::fromStdString(text);
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

} // namespace

frmDialog::frmDialog(MessageRequest request, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      request_(std::move(request)) {
    setWindowTitle(QStringLiteral("Tesselo!"));
    setFont(platform::gui::namedFont("Tahoma", 8.25));
    platform::gui::resizeTwips(*this, 5970, 4080);
    setFixedSize(size());

    lblTitle = messageLabel(new QLabel(this), "lblTitle", {2430, 660, 3495, 375});
    lblTitle->setAlignment(Qt::AlignCenter);
    lblTitle->setFont(platform::gui::namedFont("Tahoma", 14.25, true));
    // A message longer than its place scrolls, so that none of it is cut
    // off; it wraps at the place's width (less the scroll bar's, when shown),
    // a word longer than that (a path, a reason without blanks) broken too.
    scrDialog = new QScrollArea(this);
    scrDialog->setObjectName(QStringLiteral("scrDialog"));
    scrDialog->setFrameShape(QFrame::NoFrame);
    scrDialog->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrDialog->setWidgetResizable(true);
    scrDialog->viewport()->setAutoFillBackground(false);
    platform::gui::setGeometryTwips(*scrDialog, {2820, 1080, 2925, 2355});
    lblDialog = messageLabel(new WrappingLabel(scrDialog), "lblDialog", {0, 0, 2925, 2355});
    lblDialog->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    scrDialog->setWidget(lblDialog);
    lblDialog->setAutoFillBackground(false); // the dialog's picture shows through

    cmdCancel = platform::gui::makeButton(this, "cmdCancel", "&Cancel", {3270, 3600, 1245, 375});
    cmdOK = platform::gui::makeButton(this, "cmdOK", "&OK", {4620, 3600, 1245, 375});
    cmdNo = platform::gui::makeButton(this, "cmdNo", "&No", {3270, 3600, 1245, 375});
    for (QPushButton* button : {cmdCancel, cmdOK, cmdNo})
        button->setFont(platform::gui::namedFont("MS Sans Serif", 8.25));
    cmdNo->hide();
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        answer_ = MessageAnswer::OK;
        accept();
    });
    connect(cmdNo, &QPushButton::clicked, this, [this] {
        answer_ = MessageAnswer::No;
        reject();
    });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

std::optional<MessageAnswer> frmDialog::Ask() {
    cmdCancel->setVisible(request_.Buttons != MessageButtons::OKOnly);
    const bool threeAnswers = request_.Buttons == MessageButtons::YesNoCancel;
    cmdNo->setVisible(threeAnswers);
    if (request_.Buttons == MessageButtons::YesNo) {
        cmdOK->setText(QStringLiteral("&Yes"));
        cmdCancel->setText(QStringLiteral("&No"));
    }
    if (threeAnswers) {
        // Yes, No, Cancel from left to right, Yes still the default.
        cmdOK->setText(QStringLiteral("&Yes"));
        platform::gui::moveTwips(*cmdOK, 1920, 3600);
        platform::gui::moveTwips(*cmdNo, 3270, 3600);
        platform::gui::moveTwips(*cmdCancel, 4620, 3600);
    }
    lblDialog->setText(displayText(request_.Message));
    lblTitle->setText(displayText(request_.Title));
    answer_.reset();
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    cmdOK->setFocus();
    exec();
    return answer_;
}

void frmDialog::setMessageHeightTwips(double twips) {
    platform::gui::setGeometryTwips(*scrDialog, {2820, 1080, 2925, twips});
}

void frmDialog::paintEvent(QPaintEvent*) {
    // The background picture: the highlight colour fading to a darker shade,
    // under the labels' highlighted-text colour.
    QPainter painter(this);
    const QColor highlight = palette().color(QPalette::Highlight);
    QLinearGradient fade(rect().topLeft(), rect().bottomRight());
    fade.setColorAt(0, highlight.lighter(120));
    fade.setColorAt(1, highlight.darker(160));
    painter.fillRect(rect(), fade);
}

namespace platform::gui {

bool runMessageDialog(const std::string& message, const std::string& title, bool okOnly, bool yesNo) {
    QApplication::beep();
    // A dialog over the active window stays out of the task bar.
    const MessageButtons buttons = okOnly  ? MessageButtons::OKOnly
                                   : yesNo ? MessageButtons::YesNo
                                           : MessageButtons::OKCancel;
    auto dialog = std::make_unique<frmDialog>(MessageRequest{title, message, buttons}, QApplication::activeWindow());
    return dialog->Ask() == MessageAnswer::OK;
}

QuestionAnswer runQuestionDialog(const std::string& message, const std::string& title) {
    QApplication::beep();
    auto dialog = std::make_unique<frmDialog>(MessageRequest{title, message, MessageButtons::YesNoCancel},
                                              QApplication::activeWindow());
    const std::optional<MessageAnswer> answer = dialog->Ask();
    if (!answer)
        return QuestionAnswer::Cancel;
    return *answer == MessageAnswer::OK ? QuestionAnswer::Yes : QuestionAnswer::No;
}

} // namespace platform::gui
