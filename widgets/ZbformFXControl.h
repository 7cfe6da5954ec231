#pragma once

#include <QString>
#include <QWidget>
#include <string>

// What the window-effect controls (ZbformFX, Zbtransition, Zbtransparency)
// share: each sits on a form as a fixed 28 by 28 pixel icon, draws nothing
// else, and acts only on the window of the form it is placed on.
class ZbformFXControl : public QWidget {
    Q_OBJECT

public:
    static constexpr int IconPixels = 28;

    // The running program's version: major, minor and revision of the
    // application's version, in decimal, joined by full stops.
    std::string Version() const;

    // The form the control is placed on: the top-level window of its parent
    // widget; nullptr while the control has no parent.
    QWidget* Form() const;

protected:
    // label: the few letters drawn on the icon.
    ZbformFXControl(const QString& label, QWidget* parent);

    void paintEvent(QPaintEvent* event) override;

private:
    QString label_;
};

namespace formfx {

// Sets or clears one window flag of a form without hiding it (changing a
// top-level widget's flags the usual way re-creates and hides its window).
void SetFormWindowFlag(QWidget* form, Qt::WindowType flag, bool on);

} // namespace formfx
