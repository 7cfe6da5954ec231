#pragma once

#include <QLocale>
#include <cmath>
#include <cstdint>
#include <string>

// The measures of printing: lengths in twips (1440 to the inch), sizes shown
// in the display unit, whole numbers rounded half to even.
namespace PrintLayout {

// The display units, numbered as scale modes are.
inline constexpr int16_t Inches = 5;
inline constexpr int16_t Millimeters = 6;
inline constexpr int16_t Centimeters = 7;

inline constexpr double TwipsPerInch = 1440;
inline constexpr double TwipsPerCentimeter = TwipsPerInch / 2.54;
inline constexpr double TwipsPerMillimeter = TwipsPerInch / 25.4;

// The longer side of the preview box.
inline constexpr double PreviewSide = 4500;

// The nearest whole number, halves to the even one.
inline int32_t Whole(double value) { return static_cast<int32_t>(std::nearbyint(value)); }
// The nearest whole number of the value, halved dropping the fraction.
inline int32_t HalfOf(double value) { return Whole(value) / 2; }

struct Size {
    double width = 0;
    double height = 0;
};

// The preview box: the printable area's shape, 4500 twips on its longer
// side (high when the area is square).
Size PreviewBox(double areaWidth, double areaHeight);

// "<width>x<height>" in the unit: millimetres as whole numbers, centimetres
// with one decimal, inches with two, the decimal separator the locale's
// (without thousands separators). Another unit is taken as centimetres.
std::string FormatSize(double widthTwips, double heightTwips, int16_t unit, const QLocale& locale = QLocale());

} // namespace PrintLayout
