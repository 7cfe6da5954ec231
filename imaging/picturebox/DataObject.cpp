/*
 * Translates clipboard format numbers into queries on Qt's drag data, with GetData doing the work
 * for the other two methods.
 */
#include "imaging/picturebox/DataObject.h"

#include <QImage>
#include <QMimeData>
#include <QStringList>
#include <QUrl>

namespace imaging {

// Converts the data in full just to test it, so the answer agrees with GetData.
bool DataObject::GetFormat(int16_t format) const { return GetData(format).isValid(); }

QVariant DataObject::GetData(int16_t format) const {
    if (!data_)
        return {};
    switch (format) {
    case Text: return data_->hasText() ? QVariant(data_->text()) : QVariant();
    case Bitmap:
    case DIB: {
        // A missing or unconvertible image casts to a null QImage, which is reported as invalid.
        const QImage image = qvariant_cast<QImage>(data_->imageData());
        return image.isNull() ? QVariant() : QVariant(image);
    }
    case Files: {
        // URLs that are not local files are skipped; if none remains, the format counts as absent.
        QStringList paths;
        for (const QUrl& url : data_->urls())
            if (url.isLocalFile())
                paths.push_back(url.toLocalFile());
        return paths.isEmpty() ? QVariant() : QVariant(paths);
    }
    default: return {};
    }
}

std::vector<std::string> DataObject::FileNames() const {
    std::vector<std::string> names;
    // An invalid result converts to an empty list, so absent data yields no names.
    for (const QString& path : GetData(Files).toStringList())
        names.push_back(path.toStdString());
    return names;
}

} // namespace imaging
