#include "imaging/picturebox/ZbpictureBoxLayout.h"

#include "imaging/CaptionFitting.h"

#include <algorithm>

namespace imaging {

std::optional<TwipsSize> ScaledPictureSize(double width, double height, double maxWidth, double maxHeight) {
    if (width <= 0 && height <= 0)
        return std::nullopt;
    TwipsSize size;
    if (width > height) {
        size.width = maxWidth;
        size.height = height / width * maxWidth;
    } else {
        size.height = maxHeight;
        size.width = width / height * maxHeight;
    }
    if (size.width > maxWidth) {
        const double factor = maxWidth / size.width;
        size.width *= factor;
        size.height *= factor;
    }
    if (size.height > maxHeight) {
        const double factor = maxHeight / size.height;
        size.width *= factor;
        size.height *= factor;
    }
    return size;
}

PictureBoxPlacement PlacePictureBox(const PictureBoxContent& content, const PictureBoxMetrics& metrics, int p) {
    const double g = metrics.frameBorder;
    PictureBoxPlacement place;
    place.frameLeft = content.innerLeft + g;
    place.frameTop = content.innerTop + g;
    place.frameWidth = content.maxWidth + 4 * g;
    place.frameHeight = content.maxHeight + 4 * g;
    place.outerWidth = place.frameWidth + metrics.controlBorder + 2 * g;
    place.outerHeight = place.frameHeight + metrics.controlBorder + 2 * g;
    place.pictureTop = place.frameTop + 2 * g + (content.maxHeight - content.pictureAreaHeight) / 2;
    place.pictureLeft = place.frameLeft + 2 * g + (content.maxWidth - content.pictureAreaWidth) / 2;
    if (content.showCaption)
        place.outerHeight += 2.0 * metrics.lineHeight + 4.0 * p;
    else if (content.selectable)
        place.outerHeight += content.checkboxHeight;
    return place;
}

double CheckboxLeft(int32_t alignment, int32_t captionAlignment, double innerWidth, double checkboxWidth, int q) {
    switch (alignment) {
    case 0: return 2.0 * q;
    case 1: return innerWidth - checkboxWidth - 2.0 * q;
    default:
        // 240 twips is the width of the box itself, 60 the gap to its text.
        return captionAlignment == 0 ? (innerWidth - 240) / 2 : (innerWidth + 240 - 60) / 2 - checkboxWidth;
    }
}

TwipsSize HostResizedBox(const TwipsSize& outer, const TwipsSize& lastLaidOut, const TwipsSize& box) {
    TwipsSize result = box;
    if (lastLaidOut.width > 0 && lastLaidOut.height > 0) {
        result.width = outer.width - lastLaidOut.width + box.width;
        result.height = outer.height - lastLaidOut.height + box.height;
    }
    result.width = std::max(result.width, 0.0);
    result.height = std::max(result.height, 0.0);
    return result;
}

namespace {

const QString Ellipsis = QStringLiteral("...");

// The caption's first length characters without trailing blanks, then "...".
QString Shortened(const QString& caption, qsizetype length) {
    QString kept = caption.left(length);
    while (!kept.isEmpty() && kept.back() == QLatin1Char(' '))
        kept.chop(1);
    return kept + Ellipsis;
}

} // namespace

QString FitCaption(const QString& caption, double room, const std::function<double(const QString&)>& width) {
    if (room <= 0)
        return caption;
    // Only what can fit is searched: a beginning already wider than the
    // room bounds the cut, and the caption is then not measured whole.
    const std::optional<qsizetype> wider = WiderBeginning(caption, room, width);
    if (!wider && width(caption) <= room)
        return caption;
    const qsizetype searched = wider.value_or(caption.size());
    // The longest beginning that fits lies in [0, fitting]; a cut never
    // splits a character made of two UTF-16 units.
    qsizetype fitting = -1; // none known to fit yet
    qsizetype low = 0;
    qsizetype high = searched - 1;
    while (low <= high) {
        qsizetype middle = low + (high - low) / 2;
        if (middle > 0 && caption.at(middle).isLowSurrogate())
            --middle;
        if (width(Shortened(caption, middle)) <= room) {
            fitting = middle;
            low = middle + 1;
            if (low < caption.size() && caption.at(low).isLowSurrogate())
                ++low;
        } else {
            high = middle - 1;
        }
    }
    // Not even "..." fits: it is shown all the same, rather than nothing.
    return fitting < 0 ? Ellipsis : Shortened(caption, fitting);
}

} // namespace imaging
