#include "core/ui/TextBoxClipboard.h"

#include "core/ui/ClipboardOffers.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <array>
#include <optional>
#include <utility>

namespace modMain {

namespace {

// The most text a paste takes.
constexpr size_t MaxPastedTextBytes = size_t{64} << 20;

// The text types an owner may name, best first, and whether each is UTF-8.
struct TextType {
    const char* name;
    bool utf8;
};
constexpr std::array<TextType, 5> TextTypes{{{"UTF8_STRING", true},
                                             {"text/plain;charset=utf-8", true},
                                             {"STRING", false},
                                             {"TEXT", false},
                                             {"text/plain", false}}};

std::optional<TextType> offeredTextType(const platform::X11SelectionWatch::Offer& offer) {
    if (offer.state != platform::X11SelectionWatch::State::Answered)
        return std::nullopt;
    for (const TextType& type : TextTypes)
        for (const std::string& offered : offer.types)
            if (offered == type.name)
                return type;
    return std::nullopt;
}

QClipboard::Mode modeOf(platform::X11Selection selection) {
    return selection == platform::X11Selection::Primary ? QClipboard::Selection : QClipboard::Clipboard;
}

// Whether another program holds the selection, which Qt would ask on the
// window's thread; false where nothing is watched.
bool heldByAnotherProgram(platform::X11Selection selection) {
    if (!ClipboardOffers::Program().Watched())
        return false;
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(modeOf(selection));
    return !data || ClipboardOffers::IsOtherProgramsData(*data);
}

// An editable text box, whichever kind it is.
class EditableText {
public:
    // The editable box an event to `watched` is for: a line box (also the
    // one inside a spin box or a combo box, which hand it their keys and
    // build its menu), a text box, or a text box's viewport, which takes
    // its mouse and drops.
    static std::optional<EditableText> Of(QObject* watched) {
        QWidget* widget = qobject_cast<QWidget*>(watched);
        if (!widget)
            return std::nullopt;
        if (auto* line = qobject_cast<QLineEdit*>(widget))
            return line->isReadOnly() ? std::nullopt : std::optional(EditableText(line));
        if (auto* spin = qobject_cast<QAbstractSpinBox*>(widget))
            return spin->isReadOnly() ? std::nullopt : Of(spin->findChild<QLineEdit*>());
        if (auto* combo = qobject_cast<QComboBox*>(widget))
            return Of(combo->lineEdit());
        QWidget* parent = widget->parentWidget();
        for (QWidget* box : {widget, parent}) {
            if (auto* rich = qobject_cast<QTextEdit*>(box); rich && (box == widget || rich->viewport() == widget))
                return rich->isReadOnly() ? std::nullopt : std::optional(EditableText(rich));
            if (auto* plain = qobject_cast<QPlainTextEdit*>(box);
                plain && (box == widget || plain->viewport() == widget))
                return plain->isReadOnly() ? std::nullopt : std::optional(EditableText(plain));
        }
        return std::nullopt;
    }

    QWidget& Box() const { return *box_; }

    // Where the middle button pastes: the point's place, nothing selected.
    void PlaceCursorAt(const QPoint& point) const {
        if (line_) {
            line_->deselect();
        } else if (rich_) {
            rich_->setTextCursor(rich_->cursorForPosition(point));
        } else {
            plain_->setTextCursor(plain_->cursorForPosition(point));
        }
    }

    // Replaces the selection with the text, as a paste does.
    void Insert(const QString& text) const {
        if (line_)
            line_->insert(text);
        else if (rich_)
            rich_->insertPlainText(text);
        else
            plain_->insertPlainText(text);
    }

    // The box's usual context menu, its Paste running paste.
    QMenu* ContextMenu(bool canPaste, const std::function<void()>& paste) const {
        auto* menu = new QMenu(box_);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        const auto add = [&](const char* text, QKeySequence::StandardKey key, bool enabled, auto run) {
            QAction* action = menu->addAction(QLineEdit::tr(text) + QLatin1Char('\t') +
                                              QKeySequence(key).toString(QKeySequence::NativeText));
            action->setEnabled(enabled);
            QObject::connect(action, &QAction::triggered, box_, run);
        };
        const bool selected = HasSelection();
        const bool copyable = selected && (!line_ || line_->echoMode() == QLineEdit::Normal);
        const EditableText text = *this;
        add("&Undo", QKeySequence::Undo, CanUndo(),
            [text] { text.Run(&QLineEdit::undo, &QTextEdit::undo, &QPlainTextEdit::undo); });
        add("&Redo", QKeySequence::Redo, CanRedo(),
            [text] { text.Run(&QLineEdit::redo, &QTextEdit::redo, &QPlainTextEdit::redo); });
        menu->addSeparator();
        add("Cu&t", QKeySequence::Cut, copyable,
            [text] { text.Run(&QLineEdit::cut, &QTextEdit::cut, &QPlainTextEdit::cut); });
        add("&Copy", QKeySequence::Copy, copyable,
            [text] { text.Run(&QLineEdit::copy, &QTextEdit::copy, &QPlainTextEdit::copy); });
        add("&Paste", QKeySequence::Paste, canPaste, paste);
        add("Delete", QKeySequence::Delete, selected, [text] { text.Insert({}); });
        menu->addSeparator();
        add("Select All", QKeySequence::SelectAll, !IsEmpty(),
            [text] { text.Run(&QLineEdit::selectAll, &QTextEdit::selectAll, &QPlainTextEdit::selectAll); });
        return menu;
    }

private:
    explicit EditableText(QLineEdit* line) : box_(line), line_(line) {}
    explicit EditableText(QTextEdit* rich) : box_(rich), rich_(rich) {}
    explicit EditableText(QPlainTextEdit* plain) : box_(plain), plain_(plain) {}

    template <class Line, class Rich, class Plain>
    void Run(Line line, Rich rich, Plain plain) const {
        if (line_)
            (line_->*line)();
        else if (rich_)
            (rich_->*rich)();
        else
            (plain_->*plain)();
    }
    const QTextDocument& Document() const { return rich_ ? *rich_->document() : *plain_->document(); }
    bool HasSelection() const {
        if (line_)
            return line_->hasSelectedText();
        return rich_ ? rich_->textCursor().hasSelection() : plain_->textCursor().hasSelection();
    }
    bool CanUndo() const { return line_ ? line_->isUndoAvailable() : Document().isUndoAvailable(); }
    bool CanRedo() const { return line_ ? line_->isRedoAvailable() : Document().isRedoAvailable(); }
    bool IsEmpty() const { return line_ ? line_->text().isEmpty() : Document().isEmpty(); }

    QWidget* box_;
    QLineEdit* line_ = nullptr;
    QTextEdit* rich_ = nullptr;
    QPlainTextEdit* plain_ = nullptr;
};

} // namespace

TextBoxClipboard::TextBoxClipboard(TextTransfer transfer) : transfer_(std::move(transfer)) {
    if (!transfer_)
        transfer_ = [display = ClipboardOffers::Program().Display()](platform::X11Selection selection,
                                                                     const std::string& type,
                                                                     const std::function<bool()>& stopped) {
            return platform::X11ClipboardTransfer::Take(display, type, stopped,
                                                        platform::X11ClipboardTransfer::DefaultAnswerWait,
                                                        MaxPastedTextBytes, selection);
        };
    QCoreApplication::instance()->installEventFilter(this);
}

TextBoxClipboard::~TextBoxClipboard() { endTransfer(); }

void TextBoxClipboard::endTransfer() {
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
    stop_ = false;
}

void TextBoxClipboard::paste(QWidget& box, platform::X11Selection selection) {
    const std::optional<TextType> type = offeredTextType(ClipboardOffers::Program().Last(selection));
    if (!type)
        return;
    endTransfer();
    pasteBox_ = &box;
    {
        // A text an earlier paste took is not this one's.
        const std::lock_guard lock(pastedMutex_);
        pasted_.reset();
    }
    thread_ = std::thread([this, selection, type = *type] {
        const platform::Outcome<std::string> taken = transfer_(selection, type.name, [this] { return stop_.load(); });
        if (!taken)
            return;
        {
            const std::lock_guard lock(pastedMutex_);
            pasted_ = type.utf8 ? QString::fromStdString(*taken) : QString::fromLatin1(*taken);
        }
        QMetaObject::invokeMethod(this, "insertPasted", Qt::QueuedConnection);
    });
}

void TextBoxClipboard::insertPasted() {
    std::optional<QString> text;
    {
        const std::lock_guard lock(pastedMutex_);
        text = std::exchange(pasted_, std::nullopt);
    }
    // The box may have gone, or become read-only, meanwhile.
    if (const auto editable = EditableText::Of(pasteBox_.data()); text && editable)
        editable->Insert(*text);
}

void TextBoxClipboard::showContextMenu(QWidget& box, const QPoint& at) {
    const auto editable = EditableText::Of(&box);
    const bool canPaste =
        offeredTextType(ClipboardOffers::Program().Last(platform::X11Selection::Clipboard)).has_value();
    QMenu* menu = editable->ContextMenu(canPaste, [this, target = QPointer<QWidget>(&editable->Box())] {
        if (target)
            paste(*target, platform::X11Selection::Clipboard);
    });
    menu->popup(at);
}

bool TextBoxClipboard::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        if (!key.matches(QKeySequence::Paste) || !heldByAnotherProgram(platform::X11Selection::Clipboard))
            return false;
        const auto editable = EditableText::Of(watched);
        if (!editable)
            return false;
        paste(editable->Box(), platform::X11Selection::Clipboard);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        const auto& mouse = static_cast<const QMouseEvent&>(*event);
        if (mouse.button() != Qt::MiddleButton || !QGuiApplication::clipboard()->supportsSelection() ||
            !heldByAnotherProgram(platform::X11Selection::Primary))
            return false;
        const auto editable = EditableText::Of(watched);
        if (!editable)
            return false;
        editable->PlaceCursorAt(mouse.position().toPoint());
        paste(editable->Box(), platform::X11Selection::Primary);
        return true;
    }
    case QEvent::ContextMenu: {
        if (!heldByAnotherProgram(platform::X11Selection::Clipboard))
            return false;
        const auto editable = EditableText::Of(watched);
        if (!editable)
            return false;
        showContextMenu(editable->Box(), static_cast<const QContextMenuEvent&>(*event).globalPos());
        return true;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: {
        auto& drop = static_cast<QDropEvent&>(*event);
        if (!drop.mimeData() || !ClipboardOffers::IsOtherProgramsData(*drop.mimeData()) || !EditableText::Of(watched))
            return false;
        drop.ignore();
        return true;
    }
    default: return false;
    }
}

} // namespace modMain
