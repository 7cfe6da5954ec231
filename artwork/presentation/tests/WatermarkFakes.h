#pragma once

#include "core/model/clsMemMan.h"
#include "testsupport/RecordingImageServer.h"

#include <memory>
#include <string>
#include <vector>

// Stand-ins shared by the watermark dialog's and the Presentation page's
// tests.
namespace presentationtest {

// The fake server's answers, enough for the image objects and picture
// boxes: imh08 a picture of the size asked for in one colour (teal), imh03
// a canvas of the box (and the caption room) in the canvas colour, imh04
// the cover with its top-left pixel turned the colour of the style, the
// conversions their image as it came, imh10 Qt's description.
std::string fakeAnswer(const testsupport::RecordingImageServer::Call& call);

// A portfolio store of items with the names given, each a small picture.
std::shared_ptr<clsMemMan> portfolioOf(const std::vector<std::string>& names);
// That portfolio written to a portfolio file at path; the path.
std::string portfolioFile(const std::string& path, const std::vector<std::string>& names);

} // namespace presentationtest
