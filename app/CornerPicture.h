#pragma once

#include <QImage>
#include <QWidget>

// A picture box of one rounded corner: it keeps its picture (so a recoloured
// corner survives repaints) and paints it at its top-left, without a border.
class CornerPicture : public QWidget {
    Q_OBJECT

public:
    explicit CornerPicture(QWidget* parent = nullptr);

    const QImage& Picture() const { return picture_; }
    void setPicture(const QImage& picture);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
};
