#pragma once

#include <QVariant>
#include <cstdint>
#include <string>
#include <vector>

class QMimeData;

// The data of a drag and drop as a control hands it to its host: a thin,
// read-only view of Qt's data, asked for by the platform's clipboard format
// numbers.
namespace imaging {

class DataObject {
public:
    enum Format : int16_t { Text = 1, Bitmap = 2, DIB = 8, Files = 15 };

    explicit DataObject(const QMimeData* data) : data_(data) {}

    // Whether the data holds the format.
    bool GetFormat(int16_t format) const;
    // The data in the format: text as QString, a bitmap as QImage, files as
    // QStringList of local paths; invalid when the data lacks the format.
    QVariant GetData(int16_t format) const;
    // The local paths of dropped files.
    std::vector<std::string> FileNames() const;

    const QMimeData* mimeData() const { return data_; }

private:
    const QMimeData* data_;
};

} // namespace imaging
