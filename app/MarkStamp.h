#pragma once

#include "core/services/ImageServer.h"
#include "core/services/Job.h"
#include "core/ui/MainWindowRoles.h"
#include "platform/gui/Picture.h"

#include <QSize>
#include <cstdint>
#include <map>
#include <string>

class clsZbimageMark;

// The main window's image list of mark pictures, ilWatermarks: pictures by
// key, the empty picture for a key it does not hold. A copy is the marks a
// job's worker uses, taken on the window's thread.
class MarkPictures final : public modMain::MainWindowMarks {
public:
    void Add(const std::string& key, platform::gui::Picture picture);
    platform::gui::Picture Item(const std::string& key) const;
    platform::gui::Picture MarkStamp(const std::string& key) const override { return Item(key); }

    // The program's own three marks, JPEG pictures: "SmallMark" 75 x 36,
    // "Mark" 150 x 72 and "LargeMark" 250 x 120 pixels.
    static MarkPictures ProgramMarks();
    // The three marks the window keeps under those keys, copied.
    static MarkPictures Of(const modMain::MainWindowMarks& marks);

private:
    std::map<std::string, platform::gui::Picture> pictures_;
};

// The corner a mark goes into. A presentation's caption runs along its
// bottom edge, so its printed mark goes into the top-right corner instead.
enum class MarkCorner { BottomRight, TopRight };

// The size a mark of markSize takes on a picture of pictureSize: its own
// while it leaves a quarter of each side of the picture free; else scaled
// down, keeping its proportions, until its longer side is at most a quarter
// of the picture's shorter side; the empty size (no mark) when that would
// make it less than MinimumMarkHeight high, too small to be read. So the
// mark never covers more than its corner, and a small picture (a design
// copied at one pixel a cell) keeps every colour.
inline constexpr int32_t MinimumMarkHeight = 12;
QSize CornerMarkSize(QSize pictureSize, QSize markSize);

// Puts the mark picture for the cover's size (WatermarkKey of its sides),
// at its CornerMarkSize, into the mark object, composed fully opaque with
// its corner on the cover's corner. Without room for a mark it puts none,
// and Watermark gives the cover unchanged. The caller gives the cover's
// size, which it knows: the mark object would ask the server to describe
// the whole cover, which counts its colours and measures its type, the
// latter with no stop (seconds for a large mosaic of few colours).
void SetCornerMark(clsZbimageMark& mark, QSize coverSize, const modMain::MainWindowMarks& marks,
                   MarkCorner corner = MarkCorner::BottomRight);

// Stamps the mark for the picture's size into its corner, as copies and
// prints carry it, on the mark object given (made on the job's server): its
// output picture is then the stamped picture, which it hands out in any
// type. A step of a job, which a cancel stops part-way: the picture's file
// is made a band of rows at a time, and the server's calls watch the job's
// stop flag. The mark object's failures are raised (RunTimeError).
void StampCornerMark(modMain::JobSteps& steps, clsZbimageMark& mark, const platform::gui::Picture& picture,
                     const modMain::MainWindowMarks& marks, MarkCorner corner = MarkCorner::BottomRight);

// The picture with the mark for its size in its corner (StampCornerMark) as
// the bitmap the server hands out, for work that hands it on to the server
// again (a print): a step of a job that a cancel stops part-way.
// RunTimeError when the stamp gave no picture.
std::string MarkStampedBitmap(modMain::JobSteps& steps, const platform::gui::Picture& picture,
                              const modMain::MainWindowMarks& marks, core::ImageServer server,
                              MarkCorner corner = MarkCorner::BottomRight);

// The same as a picture, read a band of rows at a time from that bitmap: a
// camera's photo takes a while, and a picture object of the mark would read
// it whole, with no stop meanwhile.
platform::gui::Picture MarkStamp(modMain::JobSteps& steps, const platform::gui::Picture& picture,
                                 const modMain::MainWindowMarks& marks, core::ImageServer server,
                                 MarkCorner corner = MarkCorner::BottomRight);

// Exported pictures are marked only when both sides are above 200 pixels.
inline bool ExportTakesMark(int32_t width, int32_t height) { return width > 200 && height > 200; }
