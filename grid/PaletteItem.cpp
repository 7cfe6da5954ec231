/*
 * Makes a colour swatch and a caption box behave as one list row. The row filters the events of
 * both children and turns them into its own signals; hasFocus_ merges their separate focus changes
 * into one GotFocus and one LostFocus. Clicks come by two ways: the caption's through the filter,
 * those of the swatch and the ground through the row's mouse handlers. A caption that does not fit
 * lives in lockedCaption_ while the box is read-only, so it must be read through Caption, not from
 * the box.
 */
#include "grid/PaletteItem.h"

#include "grid/model/PaletteModel.h"
#include "platform/gui/ColorValue.h"
#include "platform/gui/Screen.h"
#include "platform/widgets/LockedLongText.h"
#include "platform/widgets/TwipsGeometry.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QValidator>

namespace {

// Typing keeps the caption readable from a palette file (no ";" or "=") and
// at most 24 characters long; a longer caption read from a file can still
// be shortened.
class CaptionValidator : public QValidator {
public:
    explicit CaptionValidator(QLineEdit& box) : QValidator(&box) {
        // The box already holds the new text while it is validated.
        connect(&box, &QLineEdit::textChanged, this, [this](const QString& text) { acceptedLength_ = text.size(); });
    }

    State validate(QString& input, int&) const override {
        if (input.contains(QLatin1Char(';')) || input.contains(QLatin1Char('=')))
            return Invalid;
        // A text over the limit passes as long as it does not grow. With a limit of 24 and a
        // caption of 30 characters, deleting down to 29 is accepted and typing a 31st is refused.
        if (input.size() > PaletteModel::CaptionLength && input.size() > acceptedLength_)
            return Invalid;
        return Acceptable;
    }

private:
    qsizetype acceptedLength_ = 0;
};

void setGround(QWidget& widget, const QColor& color) {
    QPalette colours = widget.palette();
    colours.setColor(QPalette::Window, color);
    colours.setColor(QPalette::Base, color);
    widget.setPalette(colours);
    widget.setAutoFillBackground(true);
}

} // namespace

PaletteItem::PaletteItem(QWidget* parent) : QFrame(parent), Picture1_(new QWidget(this)), Text1_(new QLineEdit(this)) {
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    setFont(font);
    setGround(*this, platform::gui::toQColor(platform::gui::SystemColorWindow));
    setLineWidth(1);
    setHighlight(false);
    platform::gui::resizeTwips(*this, 3480, 345);

    Picture1_->setObjectName(QStringLiteral("Picture1"));
    Picture1_->setFocusPolicy(Qt::StrongFocus);
    platform::gui::setGeometryTwips(*Picture1_, {45, 30, 1170, 270});
    setColor(0);

    Text1_->setObjectName(QStringLiteral("Text1"));
    Text1_->setFrame(false);
    // The validator is a child of the box and is deleted with it.
    Text1_->setValidator(new CaptionValidator(*Text1_));
    platform::gui::setGeometryTwips(*Text1_, {1275, 60, 2100, 225});

    Picture1_->installEventFilter(this);
    Text1_->installEventFilter(this);
}

void PaletteItem::setColor(int32_t color) {
    color_ = color;
    setGround(*Picture1_, platform::gui::toQColor(color));
}

// A locked box shows just the beginning, so its text would lose the rest of the caption.
std::string PaletteItem::Caption() const {
    return Text1_->isReadOnly() ? lockedCaption_ : Text1_->text().toStdString();
}

void PaletteItem::setCaption(const std::string& caption) {
    const bool whole = platform::gui::showWholeOrLocked(*Text1_, QString::fromStdString(caption), QString());
    // Cleared when the box holds everything, so no earlier long caption is left behind.
    lockedCaption_ = whole ? std::string() : caption;
}

bool PaletteItem::Highlight() const { return frameShape() == QFrame::Box; }

void PaletteItem::setHighlight(bool highlight) { setFrameShape(highlight ? QFrame::Box : QFrame::NoFrame); }

bool PaletteItem::isPart(const QWidget* widget) const { return widget && (widget == Picture1_ || widget == Text1_); }

bool PaletteItem::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::FocusIn:
        // Already true when the focus only moved between swatch and caption, so GotFocus is not
        // repeated.
        if (!hasFocus_) {
            hasFocus_ = true;
            emit GotFocus();
        }
        break;
    case QEvent::FocusOut: {
        // Qt has already set the new focus widget when FocusOut arrives, so isPart recognises a
        // move to the other half of the row. That case, a popup and a deactivated window all leave
        // hasFocus_ true, and no second GotFocus follows on return.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason ||
            isPart(QApplication::focusWidget()))
            break;
        hasFocus_ = false;
        emit LostFocus();
        break;
    }
    case QEvent::MouseButtonRelease:
        // The caption box keeps its mouse events; the swatch's reach the row.
        if (watched == Text1_ && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            emit Click();
        break;
    case QEvent::KeyRelease:
        // Holding the key down sends auto-repeat releases too; leaving them out gives one DelKey
        // for one hold. In the caption box Delete only edits the text.
        if (watched == Picture1_ && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete &&
            !static_cast<QKeyEvent*>(event)->isAutoRepeat())
            emit DelKey();
        break;
    default: break;
    }
    // The cases above only watch: none consumes its event, so the children still handle their
    // input.
    return QFrame::eventFilter(watched, event);
}

// The swatch leaves mouse events unaccepted, so Qt passes them up to here; accepting stops them
// from going on to the row's parent. A double click brings two releases, so Click is emitted both
// before and after DblClick.
void PaletteItem::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() == Qt::LeftButton)
        emit Click();
}

void PaletteItem::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
    emit DblClick();
}

void PaletteItem::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    // The caption box takes the width left over, less 2 pixels: a contents width of 230 with the
    // box at 85 gives 143.
    Text1_->resize(contentsRect().width() - Text1_->x() - 2, Text1_->height());
}
