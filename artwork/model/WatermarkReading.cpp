#include "artwork/model/WatermarkReading.h"

#include "artwork/model/WatermarkMarks.h"
#include "core/model/clsMemMan.h"
#include "core/services/DocumentStore.h"
#include "platform/RunTimeError.h"

namespace artwork {

namespace {

// The picture of an item's image text; the empty picture when the server
// cannot read it, or when it reads as no picture.
platform::gui::Picture markPicture(core::ImageServer& server, const std::string& imageText) {
    if (imageText.empty())
        return {};
    try {
        const platform::Outcome<core::ImageBytes> bitmap = server.convert<core::ImageBytes>(100, "BMP", imageText);
        if (!bitmap)
            return {};
        return platform::gui::Picture::fromFileBytes(bitmap->bytes());
    } catch (const RunTimeError&) {
        return {};
    }
}

} // namespace

std::vector<WatermarkMark> DecodeWatermarks(clsMemMan& portfolio, core::ImageServer server,
                                            const std::function<void(int32_t k, int32_t n)>& decoding) {
    std::vector<WatermarkItem> items = WatermarkItems(portfolio);
    const auto n = static_cast<int32_t>(items.size());
    std::vector<WatermarkMark> marks;
    marks.reserve(items.size());
    for (WatermarkItem& item : items) {
        if (decoding)
            decoding(static_cast<int32_t>(marks.size()) + 1, n);
        marks.push_back({markPicture(server, item.image), std::move(item.caption), std::move(item.asArtWork)});
    }
    return marks;
}

WatermarkReading ReadWatermarkFile(const std::string& path, core::ImageServer server,
                                   const std::function<void()>& beforeRow,
                                   const std::function<void(int32_t k, int32_t n)>& decoding) {
    clsMemMan portfolio;
    std::string refusal;
    if (!modMain::RestoreDocument(portfolio, path, modMain::PortfolioKind, &refusal, beforeRow))
        return WatermarkReading::Refused(std::move(refusal));
    return WatermarkReading::Done(DecodeWatermarks(portfolio, std::move(server), decoding));
}

} // namespace artwork
