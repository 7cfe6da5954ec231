#pragma once

#include <QWidget>
#include <functional>

class QPushButton;

// The small window with the Cancel button of a running job. It stands on
// its own, not in the main window, since the busy main window takes no
// input; it shows at the bottom right of the window that was active when
// the job began.
class JobCancelBox : public QWidget {
    Q_OBJECT

public:
    explicit JobCancelBox(std::function<void()> cancel);
    // Shows the box over the corner of the window the user looks at.
    void showNear(const QWidget* window);

private:
    QPushButton* cmdCancelJob_;
};
