#pragma once

#include "core/services/ImageServer.h"
#include "platform/gui/Picture.h"

#include <cstdint>
#include <map>
#include <string>

class clsZbimageMark;

namespace modMain {
class MainWindowMarks;
}

// The main window's image list of mark pictures, ilWatermarks: pictures by
// key, the empty picture for a key it does not hold.
class MarkPictures {
public:
    void Add(const std::string& key, platform::gui::Picture picture);
    platform::gui::Picture Item(const std::string& key) const;

    // The program's own three marks, JPEG pictures: "SmallMark" 75 x 36,
    // "Mark" 150 x 72 and "LargeMark" 250 x 120 pixels.
    static MarkPictures ProgramMarks();

private:
    std::map<std::string, platform::gui::Picture> pictures_;
};

// Puts the mark picture for the cover's size (WatermarkKey of its sides) into
// the mark object, composed fully opaque with its bottom-right corner on the
// cover's (its offsets may come out negative).
void SetCornerMark(clsZbimageMark& mark, const modMain::MainWindowMarks& marks);

// The picture with the mark for its size in its bottom-right corner, as
// copies and prints carry it. The mark object's failures are raised
// (RunTimeError), as is a stamp that gives no picture.
platform::gui::Picture MarkStamp(const platform::gui::Picture& picture, const modMain::MainWindowMarks& marks,
                                 core::ImageServer server);

// Exported pictures are marked only when both sides are above 200 pixels.
inline bool ExportTakesMark(int32_t width, int32_t height) { return width > 200 && height > 200; }
