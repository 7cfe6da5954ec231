#pragma once

#include <QLabel>

class QPainter;

// A label of plain text that wraps its lines at the blanks, as a word-wrapped
// label does, and breaks a word longer than its width (a path, an address,
// a reason without blanks) wherever it must, so that all of the text shows
// at the label's width. Its lines are separated by line feeds.
class WrappingLabel : public QLabel {
    Q_OBJECT

public:
    explicit WrappingLabel(QWidget* parent = nullptr);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    // As narrow as one character: no word sets the label's width.
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Lays the text out to a width, drawing it with the painter when given;
    // the height of its lines.
    double layOut(int width, QPainter* painter) const;
};
