/*
 * Writes a small picture of one colour to disk, builds one SVG per way of naming that file, and
 * later searches drawn results for the colour. A hit means that whoever drew the SVG opened the
 * file.
 */
#include "testsupport/LocalPictureSvgs.h"

#include "testsupport/ImageBytes.h"
#include "testsupport/TempDir.h"

#include <cstdlib>

namespace testsupport {

namespace {

// The white ground keeps a drawing whose picture was not loaded far from the colour searched for.
std::string drawingNaming(const std::string& reference) {
    const std::string side = std::to_string(LocalPictureSvgs::Side);
    return "<?xml version=\"1.0\"?><svg xmlns=\"http://www.w3.org/2000/svg\" "
           "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"" +
           side + "\" height=\"" + side + "\"><rect width=\"" + side + "\" height=\"" + side +
           "\" fill=\"white\"/><image x=\"0\" y=\"0\" width=\"" + side + "\" height=\"" + side + "\" xlink:href=\"" +
           reference + "\"/></svg>";
}

} // namespace

LocalPictureSvgs::LocalPictureSvgs(const std::filesystem::path& folder)
    : colour_(20, 200, 60), pictureBytes_(imageBytes("PNG", Side, Side, colour_)) {
    const std::filesystem::path picture = folder / "own-picture.png";
    writeFile(picture, pictureBytes_);
    const char* serverFolder = std::getenv("TESSELO_BUILD_BIN");
    // From /b/bin to /t/own-picture.png this gives ../../t/own-picture.png; with no server folder
    // set, the bare file name is used.
    const std::filesystem::path relative =
        serverFolder ? std::filesystem::relative(picture, serverFolder) : picture.filename();
    forms_ = {{"absolute path", drawingNaming(picture.string())},
              {"file: address", drawingNaming("file://" + picture.string())},
              {"relative path", drawingNaming(relative.string())}};
}

// One pixel is enough, with each channel less than 12 away; a null image has no rows and answers
// false.
bool LocalPictureSvgs::showsLocalPicture(const QImage& picture) const {
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (nearColour(picture.pixelColor(x, y), colour_, 12))
                return true;
    return false;
}

bool LocalPictureSvgs::showsLocalPicture(std::string_view imageBytes) const {
    return showsLocalPicture(decodedImage(imageBytes));
}

} // namespace testsupport
