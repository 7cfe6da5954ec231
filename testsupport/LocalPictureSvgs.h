#pragma once

#include <QColor>
#include <QImage>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

// A picture of the user's own, of one colour, written into a folder, and
// SVG drawings that name it by xlink:href in each form a reader takes: an
// absolute path, a "file:" address, and a path relative to the folder of
// the built image server (the current folder of its calls). Drawn as the
// SVG renderer draws a file, each shows that colour; given to the image
// server as image data, none may.
class LocalPictureSvgs {
public:
    explicit LocalPictureSvgs(const std::filesystem::path& folder);

    struct Form {
        std::string name; // the form of the reference
        std::string svg;
    };
    const std::vector<Form>& forms() const { return forms_; }
    // The picture's own file bytes (a PNG).
    const std::string& pictureBytes() const { return pictureBytes_; }

    // Whether any pixel of the picture has the local picture's colour.
    bool showsLocalPicture(const QImage& picture) const;
    // The same for image file bytes that Qt decodes; false for bytes that
    // hold no picture Qt reads.
    bool showsLocalPicture(std::string_view imageBytes) const;

    static constexpr int Side = 8;

private:
    QColor colour_;
    std::string pictureBytes_;
    std::vector<Form> forms_;
};

} // namespace testsupport
