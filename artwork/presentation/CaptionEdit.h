#pragma once

#include <QImage>
#include <QLineEdit>
#include <QMargins>
#include <QSize>
#include <QString>

// The caption's one-line editor. A caption may run to tens of thousands of
// characters, and a line edit measures every one of them each time it is
// painted, while the window repaints it whole as it hands the activation to
// a dialog and takes it back, and several times over for a colour scheme.
// So the editor keeps what it painted on the window (with its frame's
// colour behind it), for its window active and inactive, and paints afresh
// only once what it shows may have changed: its text, cursor or selection;
// any event it takes but a paint, its showing or hiding and its window's
// blocking or activation (focus, keys, the mouse, font, palette, its
// frame's colour, style, size, place...); or one of the properties of Look. While it has the focus its
// cursor blinks, and it paints afresh each time.
class CaptionEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit CaptionEdit(QWidget* parent = nullptr);

    // How many times it has painted itself afresh.
    int FreshPaintings() const { return freshPaintings_; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // What the painting shows that the editor is told of by no event or
    // signal.
    struct Look {
        QSize size;
        qreal pixelRatio = 0;
        bool enabled = false;
        bool readOnly = false;
        bool frame = false;
        int alignment = 0;
        int echoMode = 0;
        qint64 palette = 0;
        QMargins margins;
        QString placeholder;
        bool operator==(const Look&) const = default;
    };
    Look look() const;
    void forget();
    // What the paint event just painted of the whole editor, taken from the
    // window's surface.
    void keepPainted(const QPaintEvent& event);

    // The last painting with the window active [1] and inactive [0].
    QImage kept_[2];
    Look keptLook_;
    int freshPaintings_ = 0;
};
