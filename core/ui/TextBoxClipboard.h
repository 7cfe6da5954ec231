#pragma once

#include "platform/Outcome.h"
#include "platform/X11ClipboardTransfer.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

class QPoint;
class QWidget;

namespace modMain {

// Keeps Qt's text boxes from asking another program for its data on the
// window's thread. A line or text box reads the clipboard as the paste keys
// paste, the primary selection as the middle button pastes, the clipboard
// again as its context menu decides whether Paste is enabled, and a dragged
// text as it is dropped; under X11 Qt asks the program that holds the data
// for each, and waits for its answer (seconds for each question). While it
// lives, this filter takes those events of the application's editable text
// boxes where another program holds the data:
// - the paste keys and the middle button take the text off the window's
//   thread, and insert it where the box's cursor then is, once it came;
// - the context menu is the box's usual one, its Paste enabled when the
//   owner last told the clipboard's watch (ClipboardOffers) of a text;
// - a drag of another program's data is refused.
// The program's own data, and the clipboard and selection where nothing is
// watched (no X11), go to Qt as before.
class TextBoxClipboard : public QObject {
    Q_OBJECT

public:
    // How another program's text is taken: its bytes as the type, from the
    // selection, on the thread that calls it; stopped is asked while it
    // waits.
    using TextTransfer = std::function<platform::Outcome<std::string>(
        platform::X11Selection selection, const std::string& type, const std::function<bool()>& stopped)>;

    // Filters the application's events; the transfer is the X11 display's
    // (ClipboardOffers::Display) unless one is given.
    explicit TextBoxClipboard(TextTransfer transfer = {});
    // A transfer under way is stopped and its end waited for.
    ~TextBoxClipboard() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Takes the selection's text off the window's thread and inserts it
    // into the box once it came (a newer paste replaces one under way).
    void paste(QWidget& box, platform::X11Selection selection);
    // On the window's thread, once the text came.
    Q_INVOKABLE void insertPasted();
    void showContextMenu(QWidget& box, const QPoint& at);
    void endTransfer();

    TextTransfer transfer_;
    std::atomic<bool> stop_ = false;
    std::thread thread_;
    // Where the text goes (the window's thread's), and the text once it
    // came (the transfer's thread's, under the mutex).
    QPointer<QWidget> pasteBox_;
    std::mutex pastedMutex_;
    std::optional<QString> pasted_;
};

} // namespace modMain
