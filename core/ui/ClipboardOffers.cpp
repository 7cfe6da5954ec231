#include "core/ui/ClipboardOffers.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <cstdlib>

namespace modMain {

ClipboardOffers& ClipboardOffers::Program() {
    static QPointer<ClipboardOffers> offers;
    if (!offers)
        offers = new ClipboardOffers(QCoreApplication::instance());
    return *offers;
}

ClipboardOffers::ClipboardOffers(QObject* application) : QObject(application) {
    // The display Qt reaches without a -display argument.
    const char* display = std::getenv("DISPLAY");
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !platform::X11SelectionWatch::Available() ||
        !display || !*display)
        return;
    display_ = display;
    // (By name: the watch's thread hands nothing over but the call; the
    // offers themselves are read from the watch.)
    watch_ = std::make_unique<platform::X11SelectionWatch>(
        display_, [this] { QMetaObject::invokeMethod(this, "Changed", Qt::QueuedConnection); });
}

platform::X11SelectionWatch::Offer ClipboardOffers::Last(platform::X11Selection selection) const {
    return watch_ ? watch_->Last(selection) : platform::X11SelectionWatch::Offer{};
}

bool ClipboardOffers::IsOtherProgramsData(const QMimeData& data) {
    // Qt's platform plugins hand over another program's data as their own
    // kind of QMimeData, which asks that program when it is read.
    return data.inherits("QInternalMimeData");
}

} // namespace modMain
