#pragma once

#include <QWidget>
#include <functional>

class QPushButton;

// The small window with the Cancel button of a running job. It is a window
// of its own, not a part of the main window, since the busy main window
// takes no input; over a modal dialog whose own job runs it belongs to that
// dialog, which would otherwise block it. It shows inside the main window,
// at the right end of the status line that counts the job's steps.
class JobCancelBox : public QWidget {
    Q_OBJECT

public:
    // owner: the modal dialog whose job runs, or none.
    JobCancelBox(QWidget* owner, std::function<void()> cancel);

    // Shows the box by the status line (its window's bottom right corner
    // without one; wherever the window system puts it without either).
    void showBeside(const QWidget* statusLine, const QWidget* window);

    // Where a box of that size goes, in screen coordinates: at the right end
    // of the status line and across it, or without a line (an empty one) in
    // the bottom right corner of the window; kept inside the part of the
    // window that is on the screen either way.
    static QPoint Place(QSize box, const QRect& line, const QRect& window, const QRect& screen);

private:
    QPushButton* cmdCancelJob_;
};
