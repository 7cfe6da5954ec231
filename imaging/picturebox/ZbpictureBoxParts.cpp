#include "imaging/picturebox/ZbpictureBoxParts.h"

#include "platform/RunTimeError.h"
#include "platform/gui/ColorValue.h"
#include "platform/gui/Screen.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QScopedValueRollback>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>
#include <algorithm>

namespace imaging {

PictureArea::PictureArea(QWidget* parent) : QWidget(parent) {
    surface_.setScaleMode(platform::gui::ScaleMode::Twips);
    surface_.setChangeListener([this] { update(); });
}

void PictureArea::setSizeTwips(double width, double height) {
    surface_.setSizeTwips(width, height);
    resize(surface_.widthPixels(), surface_.heightPixels());
}

void PictureArea::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, surface_.image());
}

CaptionBox::CaptionBox(QWidget* parent) : QTextEdit(parent) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Its scroll bars never show and take no input: disabled for good, so
    // that the busy state of a window holding thousands of captions passes
    // their parts by. (The text still scrolls to the cursor.)
    for (const QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()})
        bar->parentWidget()->setEnabled(false);
    setAcceptRichText(false);
    setTabChangesFocus(true);
    document()->setDocumentMargin(0);
    document()->setDefaultTextOption(QTextOption(Qt::AlignHCenter));
    connect(document(), &QTextDocument::contentsChange, this, [this](int position, int, int added) {
        changeEnd_ = position + added;
        changeAdded_ = added;
    });
    connect(this, &QTextEdit::textChanged, this, &CaptionBox::limitLength);
}

void CaptionBox::setText(const QString& text) {
    const QScopedValueRollback setting(limiting_, true);
    setPlainText(text);
}

void CaptionBox::setBordered(bool bordered) {
    setFrameShape(bordered ? QFrame::Box : QFrame::NoFrame);
    setFrameShadow(QFrame::Plain);
    setLineWidth(1);
}

void CaptionBox::setBackColor(int32_t color) {
    backColor_ = color;
    applyColors();
}

void CaptionBox::setTextColor(int32_t color) {
    textColor_ = color;
    applyColors();
}

void CaptionBox::applyColors() {
    QPalette colours = palette();
    colours.setColor(QPalette::Base, platform::gui::toQColor(backColor_));
    colours.setColor(QPalette::Window, platform::gui::toQColor(backColor_));
    colours.setColor(QPalette::Text, platform::gui::toQColor(textColor_));
    setPalette(colours);
}

void CaptionBox::limitLength() {
    if (limiting_ || maxLength_ <= 0)
        return;
    const int excess = static_cast<int>(toPlainText().size()) - maxLength_;
    const int cut = std::min(excess, changeAdded_);
    if (cut <= 0)
        return;
    const QScopedValueRollback limiting(limiting_, true);
    // A change that replaces the whole text counts the document's closing
    // paragraph mark among what it added: the text ends before it.
    const int end = std::min(changeEnd_, document()->characterCount() - 1);
    QTextCursor cursor(document());
    cursor.setPosition(end - cut);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

void CaptionBox::mouseReleaseEvent(QMouseEvent* event) {
    QTextEdit::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        emit clicked();
}

void CaptionBox::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: emit enterPressed(); break;
    case Qt::Key_Escape:
        emit escapePressed();
        // Left to the window too: in a dialog Escape cancels, as anywhere.
        event->ignore();
        break;
    default: QTextEdit::keyPressEvent(event); break;
    }
}

void CaptionBox::focusInEvent(QFocusEvent* event) {
    QTextEdit::focusInEvent(event);
    emit gotFocus();
}

void CaptionBox::focusOutEvent(QFocusEvent* event) {
    QTextEdit::focusOutEvent(event);
    emit lostFocus();
}

// A text edit scrolls its cursor into view when first shown; a caption one
// line high would scroll by a pixel, and scrolling a shown widget walks
// every sibling of every widget around it: on a page of thousands of
// picture boxes, showing them all costs the square of their number. The
// idle caption needs no scrolling, and an edit scrolls to its cursor as it
// goes.
void CaptionBox::showEvent(QShowEvent* event) { QWidget::showEvent(event); }

SelectBox::SelectBox(QWidget* parent) : QCheckBox(parent) { setTristate(true); }

int32_t SelectBox::Value() const {
    switch (checkState()) {
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
    default: return 0;
    }
}

void SelectBox::setValue(int32_t value) {
    static constexpr Qt::CheckState states[] = {Qt::Unchecked, Qt::Checked, Qt::PartiallyChecked};
    if (value < 0 || value > 2)
        throw RunTimeError(ErrorNumber::InvalidPropertyValue);
    setCheckState(states[value]);
}

void SelectBox::nextCheckState() { setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked); }

} // namespace imaging
