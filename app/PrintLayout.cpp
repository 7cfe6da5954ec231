/*
 * Works out the preview box and the size text from lengths in twips.
 */
#include "app/PrintLayout.h"

namespace PrintLayout {

Size PreviewBox(double areaWidth, double areaHeight) {
    // An area of 10000 x 8000 has the ratio 1.25 and gives 4500 x 3600; a square one takes the
    // second return with ratio 1.
    if (areaWidth > areaHeight)
        return {PreviewSide, PreviewSide / (areaWidth / areaHeight)};
    return {PreviewSide / (areaHeight / areaWidth), PreviewSide};
}

std::string FormatSize(double widthTwips, double heightTwips, int16_t unit, const QLocale& locale) {
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    const auto number = [&](double twips) {
        // 1440 twips read 25 in millimetres, 1.00 in inches and 2.5 in centimetres.
        switch (unit) {
        case Millimeters: return plain.toString(Whole(twips / TwipsPerMillimeter));
        case Inches: return plain.toString(twips / TwipsPerInch, 'f', 2);
        default: return plain.toString(twips / TwipsPerCentimeter, 'f', 1);
        }
    };
    return (number(widthTwips) + QLatin1Char('x') + number(heightTwips)).toStdString();
}

} // namespace PrintLayout
