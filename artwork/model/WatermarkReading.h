#pragma once

#include "core/services/ImageServer.h"
#include "platform/Outcome.h"
#include "platform/gui/Picture.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class clsMemMan;

// The watermark dialog's marks made from a portfolio apart from any widget,
// so that the dialog reads them in a job: the portfolio file restored and
// each item's picture decoded; the dialog then makes its list's entries.
namespace artwork {

// One mark of the list, its picture decoded as a picture box decodes its
// image text (through the image server's bitmap); the empty picture when
// the item gives none.
struct WatermarkMark {
    platform::gui::Picture picture;
    std::string caption;   // the item's name
    std::string asArtWork; // as WatermarkItem holds it
};

// The marks of the portfolio's items in WatermarkItems' order. `decoding`
// hears k of n as item k begins. Each picture (a camera's photo may be one)
// is decoded a band of rows at a time, `stopping` asked before each: once
// it answers true, the decoding ends with modMain::JobCancelled.
std::vector<WatermarkMark> DecodeWatermarks(clsMemMan& portfolio, core::ImageServer server,
                                            const std::function<void(int32_t k, int32_t n)>& decoding = {},
                                            const std::function<bool()>& stopping = {});

// A portfolio file read for the list: its marks, or refused saying why
// (for the user).
using WatermarkReading = platform::Outcome<std::vector<WatermarkMark>>;
// The portfolio file at `path`: restored (beforeRow runs before each of its
// rows and between the pieces of a long text, and what it throws ends the
// read), refused when it is no portfolio (missing, no store, empty, without
// header, of another kind; with RestoreDocument's reason), else its marks
// decoded as DecodeWatermarks decodes them.
WatermarkReading ReadWatermarkFile(const std::string& path, core::ImageServer server,
                                   const std::function<void()>& beforeRow = {},
                                   const std::function<void(int32_t k, int32_t n)>& decoding = {},
                                   const std::function<bool()>& stopping = {});

} // namespace artwork
