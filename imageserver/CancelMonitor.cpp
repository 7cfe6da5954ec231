#include "imageserver/CancelMonitor.h"

#include <pthread.h>

namespace lumexa {

namespace {

// The scope of the call each thread runs, under a POSIX thread key rather
// than in a thread_local: the sanitizers' leak checker of our compiler
// crashes reading the thread-local blocks of a library loaded at run time,
// as this one is. Without a key (the process has used them all up) no call
// can be stopped, and every call still runs.
class CurrentScope {
public:
    CurrentScope() : made_(pthread_key_create(&key_, nullptr) == 0) {}
    const CancelScope* get() const {
        return made_ ? static_cast<const CancelScope*>(pthread_getspecific(key_)) : nullptr;
    }
    void set(const CancelScope* scope) const {
        if (made_)
            pthread_setspecific(key_, scope);
    }

private:
    pthread_key_t key_{};
    bool made_;
};

const CurrentScope& currentScope() {
    static const CurrentScope scope;
    return scope;
}

const CancelScope* current() { return currentScope().get(); }

void* scopeData() { return const_cast<CancelScope*>(current()); }

// ImageMagick's progress monitor: false stops the operation that reports.
// The operation's own threads call it too, so it only reads the flag.
MagickCore::MagickBooleanType keepGoing(const char*, const MagickCore::MagickOffsetType,
                                        const MagickCore::MagickSizeType, void* scope) {
    return static_cast<const CancelScope*>(scope)->requested() ? MagickCore::MagickFalse : MagickCore::MagickTrue;
}

} // namespace

CancelScope::CancelScope(const AutomationCancelFlag* flag) : outer_(current()) {
    if (flag)
        flag_ = *flag;
    currentScope().set(this);
}

CancelScope::~CancelScope() { currentScope().set(outer_); }

bool watching() noexcept {
    const CancelScope* scope = current();
    return scope && scope->watching();
}

bool stopRequested() noexcept {
    const CancelScope* scope = current();
    return scope && scope->requested();
}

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
