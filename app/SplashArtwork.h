#pragma once

#include <QImage>
#include <QSize>
#include <cstdint>

// The splash window's background picture, drawn at the given size: the
// program's name over a mosaic of coloured cells that darkens to the right,
// leaving a dark field where the window writes its white texts.
QImage SplashArtwork(QSize size);

// The online dialog's banner: a strip of cells in the scheme's two colours.
QImage OnlineBanner(QSize size, int32_t buttonBackColor, int32_t fadeStartColor);
