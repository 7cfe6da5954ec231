#pragma once

#include "platform/gui/DrawSurface.h"

#include <QCheckBox>
#include <QTextEdit>
#include <QWidget>

// The child parts of the picture box that need more than Qt's widgets give.
namespace imaging {

// The system colours the parts take while the picture is clicked and the
// caption is marked or edited.
inline constexpr int32_t HighlightColor = static_cast<int32_t>(0x8000000Du);
inline constexpr int32_t HighlightTextColor = static_cast<int32_t>(0x8000000Eu);
inline constexpr int32_t WindowColor = static_cast<int32_t>(0x80000005u);
inline constexpr int32_t WindowTextColor = static_cast<int32_t>(0x80000008u);

// The picture area: shows a drawing surface that keeps what is drawn on it
// (in twips), sized with the surface. The picture box handles its input.
class PictureArea : public QWidget {
    Q_OBJECT

public:
    explicit PictureArea(QWidget* parent = nullptr);

    platform::gui::DrawSurface& surface() { return surface_; }
    const platform::gui::DrawSurface& surface() const { return surface_; }
    // The surface's and the widget's size, in twips held as whole pixels.
    void setSizeTwips(double width, double height);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    platform::gui::DrawSurface surface_;
};

// The caption box: a borderless multi-line text box whose text is centred.
// What the user types or pastes is cut to leave at most MaxLength
// characters (UTF-16 units; 0: no limit); text set by the program is shown
// as given. Enter and Escape never reach the text: they are reported
// instead, as are left clicks and the focus coming and going. Escape then
// goes on to the window (a dialog's Cancel).
class CaptionBox : public QTextEdit {
    Q_OBJECT

public:
    explicit CaptionBox(QWidget* parent = nullptr);

    QString text() const { return toPlainText(); }
    void setText(const QString& text);
    int MaxLength() const { return maxLength_; }
    void setMaxLength(int length) { maxLength_ = length; }
    // A single-pixel border, or none.
    void setBordered(bool bordered);
    // Back and text colour, as colour values.
    int32_t backColor() const { return backColor_; }
    void setBackColor(int32_t color);
    int32_t textColor() const { return textColor_; }
    void setTextColor(int32_t color);

signals:
    void clicked();
    void enterPressed();
    void escapePressed();
    void gotFocus();
    void lostFocus();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Cuts what the last change added beyond the maximum length.
    void limitLength();

    void applyColors();

    int maxLength_ = 0;
    int32_t backColor_ = 0xFFFFFF;
    int32_t textColor_ = 0;
    int changeEnd_ = 0;   // where the text the last change added ends
    int changeAdded_ = 0; // how many characters it added
    bool limiting_ = false;
};

// The selection checkbox: three states for the program (0 unchecked, 1
// checked, 2 greyed), while a user's click only checks or unchecks it.
class SelectBox : public QCheckBox {
    Q_OBJECT

public:
    explicit SelectBox(QWidget* parent = nullptr);

    int32_t Value() const;
    // RunTimeError InvalidPropertyValue (380) outside 0 to 2.
    void setValue(int32_t value);

protected:
    void nextCheckState() override;
};

} // namespace imaging
