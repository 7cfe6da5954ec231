#include "artwork/ArtWorkScreen.h"

#include "platform/gui/Screen.h"

#include <QGuiApplication>
#include <QScreen>

artwork::SizeTwips ArtWorkScreenSize() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {0, 0};
    return {static_cast<double>(screen->size().width()) * platform::gui::twipsPerPixelX(),
            static_cast<double>(screen->size().height()) * platform::gui::twipsPerPixelY()};
}
