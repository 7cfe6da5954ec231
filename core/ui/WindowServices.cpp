#include "core/ui/WindowServices.h"

#include "core/services/Job.h"
#include "core/ui/ClipboardOffers.h"
#include "core/ui/MainWindowServices.h"
#include "platform/RunTimeError.h"
#include "platform/X11ClipboardTransfer.h"
#include "platform/gui/ColorValue.h"
#include "platform/gui/Screen.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QObject>
#include <QPainter>
#include <QVariant>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace modMain {

int16_t GetColorDepth() { return static_cast<int16_t>(platform::gui::screenMetrics().depth); }

bool IsPositionable(const QObject* control) {
    if (!control)
        return false;
    // Qt's names for the platform's Top, Left, Height and Width.
    for (const char* name : {"y", "x", "height", "width"}) {
        bool isNumber = false;
        control->property(name).toInt(&isNumber);
        if (!isNumber)
            return false;
    }
    return true;
}

namespace {

const QMimeData* clipboardData() {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->mimeData() : nullptr;
}

// The image file types a clipboard's picture is taken in, in this order;
// another "image/" type it offers comes after them.
constexpr std::array<const char*, 4> PreferredPictureTypes{"image/png", "image/bmp", "image/jpeg", "image/gif"};

// Whether the data holds a picture, as a picture or as an image file.
bool holdsPicture(const QMimeData& data) {
    if (data.hasImage())
        return true;
    const QStringList types = data.formats();
    return std::any_of(types.begin(), types.end(),
                       [](const QString& type) { return type.startsWith(QLatin1String("image/")); });
}

// The image file types among those offered, in the order they are taken in.
QStringList pictureTypesAmong(const QStringList& offered) {
    QStringList types;
    for (const char* type : PreferredPictureTypes)
        if (offered.contains(QLatin1String(type)))
            types.append(QString::fromLatin1(type));
    for (const QString& type : offered)
        if (type.startsWith(QLatin1String("image/")) && !types.contains(type))
            types.append(type);
    return types;
}

QStringList toStringList(const std::vector<std::string>& texts) {
    QStringList list;
    for (const std::string& text : texts)
        list.append(QString::fromStdString(text));
    return list;
}

// The clipboard's data as Qt asks another program for it on the window's
// thread, which the program must not: under X11 that program's offer is
// read from the watch instead (ClipboardOffers). Nothing when the data is
// this process's own, or nothing is watched.
std::optional<platform::X11SelectionWatch::Offer> watchedOffer(const QMimeData* data) {
    const ClipboardOffers& offers = ClipboardOffers::Program();
    if (!offers.Watched() || (data && !ClipboardOffers::IsOtherProgramsData(*data)))
        return std::nullopt;
    return offers.Last(platform::X11Selection::Clipboard);
}

// Under X11, Qt's clipboard transfers another program's data on the
// window's thread, waiting for it whole; this one runs on the caller's.
// (The display is the one Qt connects to without a -display argument.)
ClipboardTransfer platformTransfer() {
    const char* display = std::getenv("DISPLAY");
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !platform::X11ClipboardTransfer::Available() ||
        !display || !*display)
        return {};
    return X11ClipboardTransferFrom(display);
}

ClipboardTransfer& transferInPlace() {
    static ClipboardTransfer transfer;
    return transfer;
}

ClipboardTransfer otherProgramsTransfer() { return transferInPlace() ? transferInPlace() : platformTransfer(); }

} // namespace

bool ClipboardHasPicture() {
    const QMimeData* data = clipboardData();
    if (const auto offer = watchedOffer(data))
        return offer->Offers("image/");
    return data && holdsPicture(*data);
}

std::string ClipboardPicture::TakeFile(const std::function<bool()>& stopped) const {
    return transfer ? transfer(offeredType, stopped) : fileBytes.toStdString();
}

ClipboardTransfer X11ClipboardTransferFrom(const std::string& display) {
    return [display](const std::string& type, const std::function<bool()>& stopped) {
        platform::Outcome<std::string> taken = platform::X11ClipboardTransfer::Take(display, type, stopped);
        if (taken.IsCancelled())
            throw JobCancelled{};
        if (!taken)
            throw RunTimeError(ErrorNumber::InvalidPicture, taken.Reason());
        return std::move(*taken);
    };
}

void SetClipboardTransfer(ClipboardTransfer transfer) { transferInPlace() = std::move(transfer); }

std::optional<ClipboardPicture> TakeClipboardPicture() {
    const QMimeData* data = clipboardData();
    if (const auto offer = watchedOffer(data)) {
        const QStringList types = pictureTypesAmong(toStringList(offer->types));
        const ClipboardTransfer transfer = otherProgramsTransfer();
        if (types.isEmpty() || !transfer)
            return std::nullopt;
        return ClipboardPicture{{}, {}, types.front().toStdString(), transfer};
    }
    if (!data || !holdsPicture(*data))
        return std::nullopt;
    // An image file first, whoever put it there: data that holds a picture
    // may make it only when asked, decoding a file here, on the window's
    // thread.
    const QStringList types = pictureTypesAmong(data->formats());
    if (!types.isEmpty() && !QGuiApplication::clipboard()->ownsClipboard()) {
        if (ClipboardTransfer transfer = otherProgramsTransfer())
            return ClipboardPicture{{}, {}, types.front().toStdString(), std::move(transfer)};
    }
    for (const QString& type : types) {
        const QByteArray bytes = data->data(type);
        if (!bytes.isEmpty())
            return ClipboardPicture{bytes, {}, {}, {}};
    }
    const QImage held = qvariant_cast<QImage>(data->imageData());
    if (held.isNull())
        return std::nullopt;
    return ClipboardPicture{{}, platform::gui::Picture(held), {}, {}};
}

void PrintClientWndProc(QPainter& target, const QRect& clientRect, int32_t backColor,
                        const platform::gui::Picture* picture) {
    target.fillRect(clientRect, platform::gui::toQColor(backColor));
    if (!picture || picture->isEmpty())
        return;
    const auto toPixels = [](int32_t himetric, int twipsPerPixel) {
        return static_cast<int>(std::nearbyint(himetric * platform::gui::HimetricToTwips / twipsPerPixel));
    };
    const int width = toPixels(picture->widthHimetric(), platform::gui::twipsPerPixelX());
    const int height = toPixels(picture->heightHimetric(), platform::gui::twipsPerPixelY());
    // A plain copy of that many pixels, not a stretch.
    target.drawImage(QPoint(0, 0), picture->image(), QRect(0, 0, width, height).intersected(picture->image().rect()));
}

std::string WatermarkKey(int16_t Width, int16_t Height) {
    const int longer = std::max(Width, Height);
    if (longer < 200)
        return "SmallMark";
    if (longer < 500)
        return "Mark";
    return "LargeMark";
}

void SetWallpaper(MainWindowDialogs& dialogs, const platform::gui::Picture* Workpicture, bool Smooth) {
    if (Workpicture)
        dialogs.ShowWallpaperDialog(*Workpicture, Smooth);
}

} // namespace modMain
