/*
 * Builds portfolio stores in memory for tests to open. Pictures come from Qt, or are put together
 * chunk by chunk where the header must claim more rows than the data holds. Stores are filled
 * either through the page's own gathering function or entry by entry, which allows values and
 * headers that differ from an item's usual ones. The demanding documents sit in a table of
 * functions, so each is built only when its function is called.
 */
#include "mosaic/portfolio/model/tests/PortfolioTestDocuments.h"

#include "core/model/Variant.h"
#include "mosaic/portfolio/model/PortfolioDocument.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <cstdio>
#include <zlib.h>

namespace portfoliotest {

namespace {

// Appends the most significant byte first, the order PNG uses for its numbers: 1000 (0x3E8)
// becomes 00 00 03 E8.
void putBig32(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((value >> shift) & 0xFF);
}

// The length counts the data alone, while the CRC covers the type and the data. An empty IEND
// therefore has length 0 but still a CRC over its four letters.
std::string chunk(const char* type, const std::string& data) {
    std::string body = std::string(type, 4) + data;
    std::string out;
    putBig32(out, static_cast<uint32_t>(data.size()));
    out += body;
    putBig32(out, static_cast<uint32_t>(
                      crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
    return out;
}

std::string pngHeader(int width, int height) {
    std::string header;
    putBig32(header, static_cast<uint32_t>(width));
    putBig32(header, static_cast<uint32_t>(height));
    // The length of 5 is given because the text contains zero bytes, at the first of which a plain
    // C string would end.
    header += std::string("\x08\x02\x00\x00\x00", 5); // 8-bit RGB
    return header;
}

} // namespace

std::string claimingPng(int width, int height) {
    // A row is one filter byte and three bytes a pixel, so a width of 100,000 needs 4 x 300,001 =
    // 1,200,004 bytes here. The height plays no part; being all zeros, the rows compress to very
    // little.
    const std::string rows(4 * (1 + static_cast<size_t>(width) * 3), '\0');
    uLongf size = compressBound(static_cast<uLong>(rows.size()));
    std::string compressed(size, '\0');
    compress(reinterpret_cast<Bytef*>(compressed.data()), &size, reinterpret_cast<const Bytef*>(rows.data()),
             static_cast<uLong>(rows.size()));
    // compress has replaced the upper bound in size with the length it really wrote; the unused
    // tail must go before the chunk's length and CRC are computed.
    compressed.resize(size);
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", pngHeader(width, height)) + chunk("IDAT", compressed) +
           chunk("IEND", "");
}

std::string colourPng(unsigned rgb, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor::fromRgb(rgb));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

std::shared_ptr<clsMemMan> portfolioDocument(const std::vector<HostileItem>& items) {
    using core::Variant;
    auto document = std::make_shared<clsMemMan>();
    document->Columns(portfolio::DocumentColumns);
    document->SetVariable("$$Header$$", {Variant("Portfolio"), Variant("1.0"), Variant(core::Date{1}),
                                         Variant(int16_t{0}), Variant(int16_t{0})});
    char name[32];
    for (size_t k = 0; k < items.size(); ++k) {
        // The columns run image, design, caption, unlike the fields of HostileItem. Zero padding
        // makes the names sort in item order: e000009 comes before e000010.
        std::snprintf(name, sizeof name, "e%06zu", k);
        document->SetVariable(name, {Variant(items[k].image), Variant(items[k].design), Variant(items[k].caption),
                                     Variant(true), Variant(int16_t{0})});
    }
    return document;
}

std::vector<NamedDocument> SeedPortfolios() {
    using core::Variant;
    const core::Date date{45000.25};
    std::vector<NamedDocument> seeds;
    seeds.push_back({"three-items", portfolio::GatherDocument({{colourPng(0xff0000, 8, 6), "VJdes1.0", "Rose", false},
                                                               {colourPng(0x0000ff, 5, 9), "", "apple", true},
                                                               {colourPng(0x00ff00, 3, 3), "Width=1", "!first", true}},
                                                              date)});
    // One caption equals the header's own entry name. Cutting at 40 bytes keeps the 8-byte
    // signature and the 25-byte IHDR chunk whole but loses all pixel data, so the size can be read
    // and the picture cannot.
    seeds.push_back({"reserved-and-damaged",
                     portfolio::GatherDocument({{colourPng(0x000000, 2, 2), "", "$$Header$$", false},
                                                {"", "", "", true},
                                                {"not a picture", "", "Rose", false},
                                                {colourPng(0x808080, 6, 6).substr(0, 40), "", "cut", false}},
                                               date)});
    seeds.push_back({"header-only", portfolio::GatherDocument({}, date)});

    // Starts from the header alone, then adds a caption that is a number, flags given as text, a
    // Null design and values left empty.
    auto typed = portfolioDocument({});
    typed->SetVariable(
        "n", {Variant(colourPng(0xffff00, 4, 4)), Variant(), Variant(int32_t{42}), Variant("False"), Variant()});
    typed->SetVariable(
        "t", {Variant(colourPng(0x00ffff, 4, 4)), Variant(core::Null{}), Variant("Null"), Variant("maybe"), Variant()});
    seeds.push_back({"typed-values", typed});

    auto mosaic = std::make_shared<clsMemMan>();
    mosaic->Columns(6);
    mosaic->SetVariable("$$Header$$", std::vector<Variant>(6, Variant("Mosaic")));
    seeds.push_back({"mosaic", mosaic});
    return seeds;
}

// The table is built once, on the first call, and the reference stays valid afterwards. Every call
// of a make function builds a new document, so the large ones need not be in memory together.
const std::vector<HostilePortfolio>& HostilePortfolios() {
    using Items = std::vector<HostileItem>;
    static const std::vector<HostilePortfolio> table = {
        {"33,000 items", HostileOutcome::Refused,
         [] {
             return portfolioDocument(Items(33000, {colourPng(0x336699, 1, 1), "i", ""}));
         }},
        {"2,500 items of one caption", HostileOutcome::Opens,
         [] {
             return portfolioDocument(Items(2500, {colourPng(0x336699, 1, 1), "Rose", ""}));
         }},
        {"2,500 items of 125 x 125 pixels", HostileOutcome::Opens,
         [] {
             // These come to 2,500 x 15,625 = 39,062,500 pixels and open. The next entry has fewer
             // items but 45,000,000 pixels and is refused, so the two stand on either side of the
             // pixel limit.
             return portfolioDocument(Items(2500, {colourPng(0x669933, 125, 125), "Fern", ""}));
         }},
        {"2,000 items of 150 x 150 pixels", HostileOutcome::Refused,
         [] {
             return portfolioDocument(Items(2000, {colourPng(0x993366, 150, 150), "Lily", ""}));
         }},
        {"pictures of 32 megapixels", HostileOutcome::Refused,
         [] {
             return portfolioDocument(Items(30, {colourPng(0x000000, 16000, 2000), "Dark", ""}));
         }},
        {"one picture of 32 megapixels", HostileOutcome::Opens,
         [] {
             return portfolioDocument(Items(1, {colourPng(0x000000, 16000, 2000), "Dark", ""}));
         }},
        {"a picture that claims 10^10 pixels", HostileOutcome::Refused,
         [] {
             return portfolioDocument(
                 {{claimingPng(100000, 100000), "Flood", ""}, {colourPng(0x336699, 4, 4), "Kept", ""}});
         }},
        {"a caption of 3.5 MB", HostileOutcome::Opens,
         [] {
             return portfolioDocument({{colourPng(0x336699, 4, 4), std::string(3500000, 'w'), ""}});
         }},
        {"1,000 captions of 3 KB alike in their first 64 characters", HostileOutcome::Opens,
         [] {
             Items items;
             // The number comes last, so two captions differ only after 3,000 equal characters and
             // a comparison must read that far. In the next entry the number leads.
             for (int k = 0; k < 1000; ++k)
                 items.push_back({colourPng(0x336699, 2, 2), std::string(3000, 'c') + std::to_string(k), ""});
             return portfolioDocument(items);
         }},
        {"2,500 captions of 1,500 bytes", HostileOutcome::Opens,
         [] {
             Items items;
             for (int k = 0; k < 2500; ++k)
                 items.push_back({colourPng(0x336699, 1, 1), std::to_string(k) + std::string(1500, 'x'), ""});
             return portfolioDocument(items);
         }},
    };
    return table;
}

} // namespace portfoliotest
