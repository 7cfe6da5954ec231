#include "imageserver/CancelMonitor.h"

namespace lumexa {

namespace {

thread_local const CancelScope* current = nullptr;

bool watching() { return current && current->watching(); }

void* scopeData() { return const_cast<CancelScope*>(current); }

// ImageMagick's progress monitor: false stops the operation that reports.
// The operation's own threads call it too, so it only reads the flag.
MagickCore::MagickBooleanType keepGoing(const char*, const MagickCore::MagickOffsetType,
                                        const MagickCore::MagickSizeType, void* scope) {
    return static_cast<const CancelScope*>(scope)->requested() ? MagickCore::MagickFalse : MagickCore::MagickTrue;
}

} // namespace

CancelScope::CancelScope(const AutomationCancelFlag* flag) : outer_(current) {
    if (flag)
        flag_ = *flag;
    current = this;
}

CancelScope::~CancelScope() { current = outer_; }

bool stopRequested() noexcept { return current && current->requested(); }

void stopIfRequested() {
    if (stopRequested())
        throw Cancelled{};
}

void watchForStop(MagickCore::ImageInfo* info) {
    if (watching() && info)
        MagickCore::SetImageInfoProgressMonitor(info, &keepGoing, scopeData());
}

void watchForStop(Magick::Image& image) {
    if (!watching())
        return;
    // The settings seed the pictures read with them; the picture passes its
    // monitor on to every picture an operation makes from it.
    watchForStop(image.imageInfo());
    MagickCore::SetImageProgressMonitor(image.image(), &keepGoing, scopeData());
}

void ignoreStop(Magick::Image& image) {
    MagickCore::SetImageInfoProgressMonitor(image.imageInfo(), nullptr, nullptr);
    MagickCore::SetImageProgressMonitor(image.image(), nullptr, nullptr);
}

} // namespace lumexa
