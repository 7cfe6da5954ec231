#pragma once

#include "platform/X11SelectionWatch.h"

#include <QObject>
#include <memory>
#include <string>

class QMimeData;

namespace modMain {

// What other programs offer on the clipboard and the primary selection, as
// the window's thread may know it without asking them. Qt's X11 clipboard
// asks the owner on the calling thread and waits for its answer, seconds
// for each question, so an owner that never answers would hold the window.
// Under X11 a watch of its own learns each new owner's types off the
// window's thread (platform::X11SelectionWatch); the window's thread reads
// its last answer, and hears of each new one through Changed. Where the
// program does not run on X11 nothing is watched, and Qt's clipboard holds
// the data in the process.
class ClipboardOffers : public QObject {
    Q_OBJECT

public:
    // The program's, made on first use, on the window's thread; it lives as
    // long as the application.
    static ClipboardOffers& Program();

    // Whether other programs' offers are known here (X11 watched). When
    // not, the platform's clipboard is asked as before.
    bool Watched() const { return watch_ && watch_->Watching(); }
    // The display watched (":0"), when watched.
    const std::string& Display() const { return display_; }
    // The last answer about the selection; never waits.
    platform::X11SelectionWatch::Offer Last(platform::X11Selection selection) const;

    // Whether the data is another program's, which Qt would ask that program
    // for when read (the platform's data of a foreign clipboard, selection
    // or drop), rather than data this process put there. Asks it nothing.
    static bool IsOtherProgramsData(const QMimeData& data);

signals:
    // An offer changed: a new owner, or an owner's answer.
    void Changed();

private:
    explicit ClipboardOffers(QObject* application);

    std::string display_;
    std::unique_ptr<platform::X11SelectionWatch> watch_;
};

} // namespace modMain
