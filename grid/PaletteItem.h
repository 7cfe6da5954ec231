#pragma once

#include <QFrame>
#include <cstdint>
#include <string>

class QLineEdit;

// One row of the palette manager's list: a colour swatch ("Picture1") and
// an editable caption ("Text1") of at most 24 typed characters that refuses
// ";" and "=", on a window-coloured ground 3480 by 345 twips. The swatch and
// the caption both count as the row for the focus. A caption longer than the
// box holds (from a palette file) is shown locked, and kept whole.
class PaletteItem : public QFrame {
    Q_OBJECT

public:
    explicit PaletteItem(QWidget* parent = nullptr);

    int32_t Color() const { return color_; }
    void setColor(int32_t color);
    std::string Caption() const;
    void setCaption(const std::string& caption);
    // A single-line border about the row.
    bool Highlight() const;
    void setHighlight(bool highlight);

    QWidget& Swatch() const { return *Picture1_; }
    QLineEdit& CaptionBox() const { return *Text1_; }

signals:
    // A click on the swatch, the caption or the row's own ground.
    void Click();
    // A double click on the swatch or the row's own ground.
    void DblClick();
    // The Delete key released while the swatch has the focus.
    void DelKey();
    // The focus came into the row from outside it, or left it for a widget
    // outside it (not when only its window stopped being active).
    void GotFocus();
    void LostFocus();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool isPart(const QWidget* widget) const;

    QWidget* Picture1_;
    QLineEdit* Text1_;
    // The whole caption while the box is locked, showing its beginning.
    std::string lockedCaption_;
    int32_t color_ = 0;
    bool hasFocus_ = false;
};
