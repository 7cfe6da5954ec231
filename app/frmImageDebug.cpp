/*
 * Builds a window holding one label and fills that label with the image of the picture passed in,
 * replacing what an earlier call showed; the window keeps its size.
 */
#include "app/frmImageDebug.h"

#include "platform/gui/Picture.h"
#include "platform/widgets/TwipsGeometry.h"

#include <QLabel>
#include <QPixmap>

frmImageDebug::frmImageDebug(QWidget* parent) : QWidget(parent, Qt::Window) {
    setWindowTitle(QStringLiteral("Form1"));
    platform::gui::resizeTwips(*this, 15615, 10110);
    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->move(0, 0);
}

void frmImageDebug::DebugImage(const platform::gui::Picture& picture) {
    Picture1->setPixmap(QPixmap::fromImage(picture.image()));
    Picture1->resize(picture.widthPixels(), picture.heightPixels());
}
