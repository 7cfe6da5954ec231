/*
 * Draws the shared icon, finds the form a control acts on, and changes a form's window flags in
 * place.
 */
#include "widgets/ZbformFXControl.h"
#include "platform/gui/ControlVersion.h"

#include <QCoreApplication>
#include <QPainter>
#include <QStringList>
#include <QWindow>

ZbformFXControl::ZbformFXControl(const QString& label, QWidget* parent) : QWidget(parent), label_(label) {
    setFixedSize(IconPixels, IconPixels);
}

std::string ZbformFXControl::Version() const { return platform::gui::ControlVersion(); }

QWidget* ZbformFXControl::Form() const { return parentWidget() ? parentWidget()->window() : nullptr; }

void ZbformFXControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // drawRect with a one-pixel pen reaches one pixel past the rectangle's width and height, so a
    // 27 by 27 box outlines all 28 pixels.
    const QRect box = rect().adjusted(0, 0, -1, -1);
    painter.fillRect(box, palette().button());
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(box);
    QFont font = painter.font();
    font.setPixelSize(9);
    painter.setFont(font);
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.drawText(box, Qt::AlignCenter, label_);
}

namespace formfx {

void SetFormWindowFlag(QWidget* form, Qt::WindowType flag, bool on) {
    if (!form || form->windowFlags().testFlag(flag) == on)
        return;
    const Qt::WindowFlags flags = form->windowFlags().setFlag(flag, on);
    // This only records the flags in the widget; the existing native window learns of them through
    // setFlags below. Without a window yet, the recorded flags are enough.
    form->overrideWindowFlags(flags);
    if (QWindow* window = form->windowHandle())
        window->setFlags(flags);
}

} // namespace formfx
