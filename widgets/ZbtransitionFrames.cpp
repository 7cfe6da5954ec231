#include "widgets/ZbtransitionFrames.h"

#include "platform/RunTimeError.h"

#include <algorithm>
#include <cmath>

namespace transition {

uint32_t TransitionFlag(int32_t transition) {
    switch (transition) {
    case 0: return 0;
    case 1: return Slide;
    case 2: return Blend;
    default: throw RunTimeError(ErrorNumber::InvalidPropertyValue);
    }
}

uint32_t DirectionFlag(int32_t direction) {
    static constexpr uint32_t flags[] = {
        Center,
        HorPositive,
        HorNegative,
        VerPositive,
        VerNegative,
        HorPositive | VerPositive,
        HorNegative | VerPositive,
        HorPositive | VerNegative,
        HorNegative | VerNegative,
    };
    if (direction < 0 || direction > 8)
        throw RunTimeError(ErrorNumber::InvalidPropertyValue);
    return flags[direction];
}

uint32_t AnimationFlags(bool show, int32_t transition, int32_t direction) {
    return (show ? Activate : Hide) + TransitionFlag(transition) + DirectionFlag(direction);
}

namespace {

int wholePixels(double value) { return static_cast<int>(std::nearbyint(value)); }

// One axis of an edge animation: the seen span [start, start + extent) of
// length and where the picture lies, for the share of the form that is seen.
struct Span {
    int start;
    int extent;
    int offset;
};

Span edgeSpan(bool positive, bool negative, bool show, bool slide, int length, double seen) {
    if (!positive && !negative)
        return {0, length, 0};
    const int extent = wholePixels(seen * length);
    // Showing from the low edge and hiding towards the low edge keep the
    // seen part at the low end; the other two keep it at the high end.
    const bool atLowEnd = positive == show;
    const int start = atLowEnd ? 0 : length - extent;
    const int offset = !slide ? 0 : atLowEnd ? extent - length : length - extent;
    return {start, extent, offset};
}

} // namespace

Frame FrameAt(uint32_t flags, QSize size, double progress) {
    progress = std::clamp(progress, 0.0, 1.0);
    const bool show = !(flags & Hide);
    const double seen = show ? progress : 1.0 - progress;
    const QRect whole(QPoint(0, 0), size);
    if (flags & Blend)
        return {whole, {}, seen};
    if (flags & Center) {
        const int width = wholePixels(seen * size.width());
        const int height = wholePixels(seen * size.height());
        const int left = wholePixels((size.width() - width) * 0.5);
        const int top = wholePixels((size.height() - height) * 0.5);
        return {QRect(left, top, width, height), {}, 1.0};
    }
    const bool slide = flags & Slide;
    const Span x = edgeSpan(flags & HorPositive, flags & HorNegative, show, slide, size.width(), seen);
    const Span y = edgeSpan(flags & VerPositive, flags & VerNegative, show, slide, size.height(), seen);
    return {QRect(x.start, y.start, x.extent, y.extent), QPoint(x.offset, y.offset), 1.0};
}

} // namespace transition
