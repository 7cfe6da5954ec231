#pragma once

#include <QColor>
#include <QImage>
#include <QSize>
#include <functional>

// A drawing of 32-bit pixels of the size, all of the ground colour, laid a
// band of BandRows rows at a time with beforeBand called before each band.
// The composed picture of the largest canvas is over a hundred megabytes,
// first written here: what beforeBand throws (a job's stop) ends the laying
// there rather than a second or more later. The null image when it cannot be
// made.
inline constexpr int BandRows = 64;
QImage DrawingOnGround(QSize size, const QColor& ground, const std::function<void()>& beforeBand);
