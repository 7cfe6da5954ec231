#include "artwork/model/WatermarkReading.h"

#include "artwork/model/WatermarkMarks.h"
#include "core/model/clsMemMan.h"
#include "core/services/DocumentStore.h"
#include "core/services/Job.h"
#include "platform/RunTimeError.h"

#include <optional>
#include <utility>

namespace artwork {

namespace {

// The picture of an item's image text; the empty picture when the server
// cannot read it, or when it reads as no picture. The server's bitmap is
// decoded a band of rows at a time, `stopping` asked before each.
platform::gui::Picture markPicture(core::ImageServer& server, const std::string& imageText,
                                   const std::function<bool()>& stopping) {
    if (imageText.empty())
        return {};
    std::optional<platform::gui::Picture> picture;
    try {
        // Handed over as text, which the picture then keeps as its file.
        platform::Outcome<std::string> bitmap = server.convert(100, "BMP", imageText);
        if (!bitmap)
            return {};
        const std::function<bool()> never = [] { return false; };
        picture = platform::gui::Picture::fromFileBytes(std::move(*bitmap), stopping ? stopping : never);
    } catch (const RunTimeError&) {
        return {};
    }
    if (!picture)
        throw modMain::JobCancelled{};
    return std::move(*picture);
}

} // namespace

std::vector<WatermarkMark> DecodeWatermarks(clsMemMan& portfolio, core::ImageServer server,
                                            const std::function<void(int32_t k, int32_t n)>& decoding,
                                            const std::function<bool()>& stopping) {
    std::vector<WatermarkItem> items = WatermarkItems(portfolio);
    const auto n = static_cast<int32_t>(items.size());
    std::vector<WatermarkMark> marks;
    marks.reserve(items.size());
    for (WatermarkItem& item : items) {
        if (decoding)
            decoding(static_cast<int32_t>(marks.size()) + 1, n);
        marks.push_back(
            {markPicture(server, item.image, stopping), std::move(item.caption), std::move(item.asArtWork)});
    }
    return marks;
}

WatermarkReading ReadWatermarkFile(const std::string& path, core::ImageServer server,
                                   const std::function<void()>& beforeRow,
                                   const std::function<void(int32_t k, int32_t n)>& decoding,
                                   const std::function<bool()>& stopping) {
    clsMemMan portfolio;
    std::string refusal;
    if (!modMain::RestoreDocument(portfolio, path, modMain::PortfolioKind, &refusal, beforeRow))
        return WatermarkReading::Refused(std::move(refusal));
    return WatermarkReading::Done(DecodeWatermarks(portfolio, std::move(server), decoding, stopping));
}

} // namespace artwork
