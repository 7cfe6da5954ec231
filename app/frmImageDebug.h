#pragma once

#include <QWidget>

class QLabel;

namespace platform::gui {
class Picture;
}

// A plain window, "Form1", for looking at a picture while the program is
// being developed; no command opens it.
class frmImageDebug : public QWidget {
public:
    explicit frmImageDebug(QWidget* parent = nullptr);
    // Shows the picture in Picture1, at the window's top-left corner and of
    // the picture's size.
    void DebugImage(const platform::gui::Picture& picture);

private:
    // Named as here (tests find it by name).
    QLabel* Picture1;
};
