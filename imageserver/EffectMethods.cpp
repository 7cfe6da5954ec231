// Named effects and adjustments.
#include "imageserver/ArgumentChecks.h"
#include "imageserver/CancelMonitor.h"
#include "imageserver/GreyRows.h"
#include "imageserver/ImageData.h"
#include "imageserver/MethodFrame.h"
#include "imageserver/Methods.h"
#include "imageserver/Resampling.h"
#include "imageserver/Shading.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <numbers>
#include <regex>

namespace lumexa {

namespace {

// Callers give thresholds on the 8-bit scale; this ImageMagick's samples
// are 16-bit.
constexpr double kQuantumScale = 257.0;

// ImageMagick's median filter first clears a list of about 29 MB for every
// thread it uses: on pictures of a few megapixels that costs more than the
// threads save, and one thread runs several times faster. On larger ones
// (a camera photo) the threads win again. The thread limit is the
// library's only setting for this, so it is lowered for the call and put
// back.
constexpr size_t kMostPixelsForOneThreadMedian = 4'000'000;

void medianFilter(Magick::Image& image, double radius) {
    if (image.columns() * image.rows() > kMostPixelsForOneThreadMedian) {
        image.medianFilter(radius);
        return;
    }
    static std::mutex oneAtATime;
    std::lock_guard lock(oneAtATime);
    struct ThreadLimit {
        MagickCore::MagickSizeType saved = Magick::ResourceLimits::thread();
        ThreadLimit() { Magick::ResourceLimits::thread(1); }
        ~ThreadLimit() { Magick::ResourceLimits::thread(saved); }
    } singleThreaded;
    image.medianFilter(radius);
}

// ImageMagick's implode takes each pixel inside the ellipse that fills the
// picture from its offset from the centre times
// sin(pi * distance / radius / 2) ^ -factor. For a large factor the pixels
// next to the centre are taken from so far away that the library's pixel
// positions overflow: it then gives no picture at all, mostly without a
// word, sometimes (for the largest factors, or as its threads meet the
// overflow) with an "invalid pixel" error. Where it still gives a picture,
// that picture stands.
constexpr double kFarthestImplodeSource = 1e15;

// Whether the factor takes a pixel of a picture of that size from farther
// than kFarthestImplodeSource, by the library's own geometry (offsets scaled
// to a circle whose radius is the shorter half-side). The farthest source
// is that of a pixel next to the centre, where the sine is smallest; factors
// below 1 take no pixel from beyond the picture.
bool takesPixelsFromAfar(double factor, size_t columns, size_t rows) {
    const double centreX = 0.5 * static_cast<double>(columns), centreY = 0.5 * static_cast<double>(rows);
    double scaleX = 1, scaleY = 1, radius = centreX;
    if (columns > rows) {
        scaleY = static_cast<double>(columns) / static_cast<double>(rows);
    } else if (columns < rows) {
        scaleX = static_cast<double>(rows) / static_cast<double>(columns);
        radius = centreY;
    }
    const auto nearCentre = [](double centre) { return static_cast<int64_t>(std::floor(centre)); };
    for (int64_t y = nearCentre(centreY) - 2; y <= nearCentre(centreY) + 2; ++y)
        for (int64_t x = nearCentre(centreX) - 2; x <= nearCentre(centreX) + 2; ++x) {
            const double deltaX = scaleX * (static_cast<double>(x) - centreX);
            const double deltaY = scaleY * (static_cast<double>(y) - centreY);
            const double distance = deltaX * deltaX + deltaY * deltaY;
            if (distance <= 0 || distance >= radius * radius)
                continue; // not moved
            const double sine = std::sin(std::numbers::pi * std::sqrt(distance) / radius / 2);
            const double offset = std::max(std::abs(deltaX / scaleX), std::abs(deltaY / scaleY));
            if (offset * std::pow(sine, -factor) > kFarthestImplodeSource)
                return true;
        }
    return false;
}

// Some of ImageMagick's operations give no picture, and no error, where
// they cannot work on the picture (enhance on one narrower or lower than its
// 5x5 window; implode for too large a factor): Magick++ then leaves an
// empty picture, which failed later as "no decode delegate". The picture
// then stays as it was, as ImageMagick's own converter writes it.
template <typename Operation>
void applyOrKeep(Magick::Image& image, Operation operation) {
    const Magick::Image original = image; // shares the pixels; the operation reads them anyway
    operation(image);
    if (!image.isValid() || image.columns() == 0)
        image = original;
}

// The library's implode. Where the factor is too large for it to give a
// picture, the picture stays as it was.
void implodePicture(Magick::Image& image, double factor) {
    const size_t columns = image.columns(), rows = image.rows();
    applyOrKeep(image, [&](Magick::Image& picture) {
        try {
            picture.implode(factor);
        } catch (const Magick::ErrorCorruptImage&) { // its "invalid pixel"
            if (!takesPixelsFromAfar(factor, columns, rows))
                throw;
            picture = Magick::Image(); // as if it gave none
        }
    });
}

// ImageMagick's charcoal drawing, made step by step as its own charcoal
// makes it, with the same pixels. Made whole there it reads no stop
// between its steps, and it holds the photo while it makes the edges and
// blurs them: four pictures of a photo's size at once, the last of them in
// a file read a pixel at a time, minutes on a camera's photo. Here the
// photo goes once its edges are made, the blur works in memory, and the
// caller's stop is read between the steps.
void charcoalDrawing(Magick::Image& image, double radius, double sigma) {
    const MagickCore::PixelIntensityMethod intensity = image.constImage()->intensity;
    image.edge(radius);
    stopIfRequested();
    image.clamp();
    stopIfRequested();
    image.blur(radius, sigma);
    stopIfRequested();
    image.normalize();
    stopIfRequested();
    image.negate(false);
    stopIfRequested();
    image.grayscale(intensity);
}

// Applies the named effect; a name outside the vocabulary changes nothing.
void applyEffect(Magick::Image& image, std::string_view operation, int32_t amount1, int32_t amount2) {
    auto radius = [&](int32_t high, std::string_view what) {
        return static_cast<double>(within(amount1, 0, high, what));
    };
    if (operation == "flop")
        image.flop();
    else if (operation == "flip")
        image.flip();
    else if (operation == "rotate")
        image.rotate(amount1);
    else if (operation == "oil")
        image.oilPaint(radius(kMaxSlowRadius, "Oil radius"));
    else if (operation == "coal")
        charcoalDrawing(image, 1.0, 0.5);
    else if (operation == "sun")
        image.solarize(amount1 * kQuantumScale);
    else if (operation == "shade")
        shade(image, amount1, amount2, Shading::Colour);
    else if (operation == "emboss")
        image.emboss(radius(kMaxRadius, "Emboss radius"), 0.5);
    else if (operation == "grayscale")
        turnGrey(image);
    else if (operation == "red")
        separateChannel(image, MagickCore::RedChannel);
    else if (operation == "green")
        separateChannel(image, MagickCore::GreenChannel);
    else if (operation == "blue")
        separateChannel(image, MagickCore::BlueChannel);
    else if (operation == "contrast")
        image.contrast(amount1 != 0 ? 1 : 0);
    else if (operation == "enhance")
        applyOrKeep(image, [](Magick::Image& picture) { picture.enhance(); });
    else if (operation == "equalize")
        image.equalize();
    else if (operation == "median")
        medianFilter(image, radius(kMaxSlowRadius, "Median radius"));
    else if (operation == "negate")
        image.negate(false);
    else if (operation == "spread")
        image.spread(static_cast<size_t>(within(amount1, 0, kMaxRadius, "Spread distance")));
    else if (operation == "normalize")
        image.normalize();
    else if (operation == "blur")
        image.blur(radius(kMaxRadius, "Blur radius"), 0.5);
    else if (operation == "edge")
        image.edge(0);
    else if (operation == "swirl")
        image.swirl(amount1);
    else if (operation == "implode")
        implodePicture(image, amount1);
}

// Raised or sunken edges `width` by `height` pixels wide.
void raiseEdges(Magick::Image& image, int32_t width, int32_t height, bool raised) {
    image.raise(Magick::Geometry(static_cast<size_t>(width), static_cast<size_t>(height), 0, 0), raised);
}

// Only the form the program writes, width "x" height "+" left "+" top, in
// plain digits: ImageMagick's own geometry syntax also takes percentages,
// ratios and flags that change what a crop means.
Magick::Geometry cropGeometry(std::string_view text) {
    static const std::regex form(R"((\d{1,9})x(\d{1,9})\+(\d{1,9})\+(\d{1,9}))");
    std::match_results<std::string_view::const_iterator> parts;
    if (!std::regex_match(text.begin(), text.end(), parts, form))
        throw Refusal{"Crop geometry \"" + std::string(text) + "\" is not of the form WxH+X+Y"};
    auto number = [&](size_t i) { return std::stol(parts[i].str()); };
    requirePictureSize(number(1), number(2), "Crop size");
    return Magick::Geometry(static_cast<size_t>(number(1)), static_cast<size_t>(number(2)), number(3), number(4));
}

void applyAdjustment(Magick::Image& image, std::string_view operation, std::string_view argText, double value1,
                     double value2, double value3) {
    auto percent = [](double value, const char* what) { return truncatedWithin(value, 0, kMaxPercent, what); };
    if (operation == "modulate") {
        image.modulate(percent(value1, "Brightness"), percent(value2, "Saturation"), percent(value3, "Hue"));
    } else if (operation == "Colorize") {
        const Magick::Color pen = colorArgument(argText);
        image.colorize(percent(value1, "Red percentage"), percent(value2, "Green percentage"),
                       percent(value3, "Blue percentage"), pen);
    } else if (operation == "colorize") {
        image.colorize(percent(value1, "Percentage"), colorArgument(argText));
    } else if (operation == "crop") {
        image.crop(cropGeometry(argText));
    } else if (operation == "raise") {
        raiseEdges(image, truncatedWithin(value1, 0, kMaxRadius, "Edge width"),
                   truncatedWithin(value2, 0, kMaxRadius, "Edge height"), value3 != 0);
    }
}

} // namespace

void imh15(MethodResult& result, int32_t length, std::string_view data, std::string_view operation, int32_t amount1,
           int32_t amount2) {
    Magick::Image image = decodeImageBlob(data, length);
    requireValid(image);
    forceTrueColor(image);
    applyEffect(image, operation, amount1, amount2);
    forceTrueColor(image);
    image.quality(100);
    result = encodeImageBlob(std::move(image));
}

// Resizes to exactly width x height (no fit modes here), then applies each
// effect whose switch is exactly 1.
void imh16(MethodResult& result, int32_t height, int32_t length, std::string_view data, int32_t mode, int32_t width,
           int32_t swirl, int32_t swirlDegrees, int32_t implode, int32_t negate, int32_t edge, int32_t edgeSize,
           int32_t edgeRaised) {
    Magick::Image image = decodeImageBlob(data, length);
    requireValid(image);
    forceTrueColor(image);
    resample(image, mode, SizeRule::Exact, width, height);
    if (swirl == 1)
        image.swirl(swirlDegrees);
    if (implode == 1)
        implodePicture(image, 1.0);
    if (negate == 1)
        image.negate(false);
    if (edge == 1) {
        const int32_t size = within(edgeSize, 0, kMaxRadius, "Edge size");
        raiseEdges(image, size, size, edgeRaised != 0);
    }
    forceTrueColor(image);
    image.quality(100);
    result = encodeImageBlob(std::move(image));
}

void imh19(MethodResult& result, int32_t length, std::string_view data, std::string_view operation,
           std::string_view argText, double value1, double value2, double value3) {
    for (double value : {value1, value2, value3})
        if (!std::isfinite(value))
            throw Refusal{"Values must be finite numbers"};
    Magick::Image image = decodeImageBlob(data, length);
    requireValid(image);
    forceTrueColor(image);
    applyAdjustment(image, operation, argText, value1, value2, value3);
    forceTrueColor(image);
    image.quality(100);
    result = encodeImageBlob(std::move(image));
}

} // namespace lumexa
