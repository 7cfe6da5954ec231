#include "imageserver/PngEncoder.h"

#include "imageserver/ByteSink.h"
#include "imageserver/ColorCensus.h"
#include "imageserver/StandIn.h"

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <memory>
#include <png.h>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>
#include <zlib.h>

namespace lumexa {

namespace {

using MagickCore::PixelPacket;
using MagickCore::Quantum;

// ImageMagick's writer chooses a palette for at most this many colours; its
// census stops at 259 colours of each kind (opaque, transparent, partly).
constexpr size_t kPaletteColours = 256;
constexpr size_t kCensusColours = 260;

bool isPlainPng(const MagickCore::Image* image, const MagickCore::ImageInfo* settings) {
    if (std::strcmp(image->magick, "PNG") != 0)
        return false;
    // Pixels in other colour spaces are converted by the writer first.
    switch (image->colorspace) {
    case MagickCore::sRGBColorspace:
    case MagickCore::RGBColorspace:
    case MagickCore::GRAYColorspace:
    case MagickCore::LinearGRAYColorspace: break;
    default: return false;
    }
    if (image->page.width != 0 || image->page.height != 0 || image->page.x != 0 || image->page.y != 0)
        return false; // the writer compares the page with the picture's size
    for (const char* option : {"png:compression-level", "png:compression-strategy", "png:compression-filter"})
        if (MagickCore::GetImageOption(settings, option) || MagickCore::GetImageArtifact(image, option))
            return false;
    return true;
}

// The colours of the picture in the order they first appear (as many as the
// writer's census needs), and for a picture of more colours, one pixel for
// each question the writer then answers by looking at every pixel.
struct Census {
    std::vector<PixelPacket> colours;
    std::vector<uint64_t> values; // of `colours`
    bool manyColours = false;     // more than a palette holds
    std::vector<PixelPacket> witnesses;
};

Census takeCensus(const MagickCore::Image* image) {
    Census census;
    PixelRows rows(image);
    DistinctValues seen;
    bool coloured = false, notBlackOrWhite = false, beyondEightBits = false;
    // An 8-bit sample is a multiple of 257 on this ImageMagick's 16-bit scale.
    auto eightBit = [](Quantum q) { return q % 257 == 0; };
    for (size_t y = 0; y < image->rows; ++y) {
        const PixelPacket* pixels = rows.row(y);
        uint64_t last = ~uint64_t{0};
        for (size_t x = 0; x < image->columns; ++x) {
            const uint64_t value = rows.valueAt(x).samples;
            if (value == last && x > 0)
                continue;
            last = value;
            const PixelPacket& pixel = pixels[x];
            if (census.colours.size() < kCensusColours && seen.insert(value)) {
                census.colours.push_back(pixel);
                census.values.push_back(value);
            }
            if (!coloured && (pixel.red != pixel.green || pixel.red != pixel.blue)) {
                coloured = true;
                census.witnesses.push_back(pixel);
            }
            if (!notBlackOrWhite && pixel.red != 0 && pixel.red != QuantumRange) {
                notBlackOrWhite = true;
                census.witnesses.push_back(pixel);
            }
            if (!beyondEightBits && !(eightBit(pixel.red) && eightBit(pixel.green) && eightBit(pixel.blue))) {
                beyondEightBits = true;
                census.witnesses.push_back(pixel);
            }
        }
    }
    census.manyColours = census.colours.size() > kPaletteColours;
    return census;
}

struct Chunk {
    std::string_view type;
    std::string_view data;
    std::string_view whole; // length, type, data and CRC
};

uint32_t bigEndian32(const unsigned char* p) { return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | p[2] << 8 | p[3]; }

constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);

// The chunks of PNG bytes; empty when they are not whole.
std::vector<Chunk> chunksOf(std::string_view png) {
    std::vector<Chunk> chunks;
    if (png.substr(0, 8) != kSignature)
        return {};
    size_t at = 8;
    while (at + 12 <= png.size()) {
        const uint32_t length = bigEndian32(reinterpret_cast<const unsigned char*>(png.data() + at));
        if (length > png.size() - at - 12)
            return {};
        chunks.push_back({png.substr(at + 4, 4), png.substr(at + 8, length), png.substr(at, length + 12)});
        at += length + 12;
    }
    return at == png.size() ? chunks : std::vector<Chunk>{};
}

struct Form {
    png_uint_32 bitDepth = 0;
    int colourType = 0;
    int interlace = 0;
    std::string palette; // PLTE
    bool transparency = false;
    size_t sampleBytes() const { return bitDepth == 16 ? 2 : 1; }
    size_t channels() const {
        switch (colourType) {
        case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
        case PNG_COLOR_TYPE_RGB: return 3;
        case PNG_COLOR_TYPE_RGB_ALPHA: return 4;
        default: return 1;
        }
    }
};

struct Reading {
    std::string_view bytes;
    size_t at = 0;
};

void readData(png_structp png, png_bytep data, size_t length) {
    auto* reading = static_cast<Reading*>(png_get_io_ptr(png));
    if (length > reading->bytes.size() - reading->at)
        png_error(png, "read past the end");
    std::memcpy(data, reading->bytes.data() + reading->at, length);
    reading->at += length;
}

// Takes libpng's encoding of the picture as it comes and puts it straight
// into the result: the picture's header and data chunks, in place of the
// stand-in's, between the stand-in's other chunks (libpng's signature,
// palette and end are the stand-in's already).
class ChunkSieve {
public:
    ChunkSieve(ByteSink& out, const std::vector<Chunk>& standIn) : out_(out), standIn_(standIn) {
        out_.append(kSignature);
    }
    void take(const char* data, size_t length) {
        while (length > 0) {
            size_t taken = 0;
            if (signatureLeft_ > 0) {
                taken = std::min(length, signatureLeft_);
                signatureLeft_ -= taken;
            } else if (headerHave_ < sizeof header_) {
                taken = std::min(length, sizeof header_ - headerHave_);
                std::memcpy(header_ + headerHave_, data, taken);
                headerHave_ += taken;
                if (headerHave_ == sizeof header_)
                    startChunk();
            } else {
                taken = std::min(length, left_);
                if (keep_)
                    out_.append(std::string_view(data, taken));
                left_ -= taken;
                if (left_ == 0)
                    endChunk();
            }
            data += taken;
            length -= taken;
        }
    }
    // The stand-in's chunks after its data.
    void finish() {
        size_t last = standIn_.size();
        while (last > 0 && standIn_[last - 1].type != "IDAT")
            --last;
        for (size_t i = last; i < standIn_.size(); ++i)
            out_.append(standIn_[i].whole);
    }

private:
    void startChunk() {
        type_.assign(header_ + 4, 4);
        keep_ = type_ == "IHDR" || type_ == "IDAT";
        if (keep_)
            out_.append(std::string_view(header_, sizeof header_));
        left_ = size_t{bigEndian32(reinterpret_cast<const unsigned char*>(header_))} + 4; // data and CRC
    }
    void endChunk() {
        headerHave_ = 0;
        if (type_ != "IHDR")
            return;
        // The stand-in's chunks between its header and its data.
        for (size_t i = 1; i < standIn_.size() && standIn_[i].type != "IDAT"; ++i)
            out_.append(standIn_[i].whole);
    }

    ByteSink& out_;
    const std::vector<Chunk>& standIn_;
    size_t signatureLeft_ = kSignature.size();
    char header_[8]; // length and type
    size_t headerHave_ = 0;
    std::string type_;
    bool keep_ = false;
    size_t left_ = 0;
};

void writeData(png_structp png, png_bytep data, size_t length) {
    auto* sieve = static_cast<ChunkSieve*>(png_get_io_ptr(png));
    bool failed = false;
    try {
        sieve->take(reinterpret_cast<const char*>(data), length);
    } catch (...) {
        failed = true;
    }
    if (failed)
        png_error(png, "out of memory");
}

void flushNothing(png_structp) {}

// libpng's own handlers would print to standard error.
[[noreturn]] void jumpBack(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void ignoreWarning(png_structp, png_const_charp) {}

// libpng reports errors by a long jump back into the function that called
// setjmp, so these hold nothing that would need destroying.
bool readRow(png_structp png, png_infop info, Reading* reading, Form* form, std::vector<unsigned char>* row) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_read_fn(png, reading, readData);
    png_read_info(png, info);
    form->bitDepth = png_get_bit_depth(png, info);
    form->colourType = png_get_color_type(png, info);
    form->interlace = png_get_interlace_type(png, info);
    form->transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (png_get_image_height(png, info) != 1)
        return false;
    png_set_packing(png); // samples of 1, 2 or 4 bits as they are, a byte each
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    row->resize(png_get_rowbytes(png, info));
    png_bytep rows[] = {row->data()};
    png_read_image(png, rows);
    return true;
}

// How the writer put each of the stand-in's pixels: its samples, big-endian
// where they have 16 bits, a byte each where they have fewer than 8.
std::optional<std::vector<unsigned char>> standInSamples(std::string_view png, Form& form) {
    png_structp reader = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, jumpBack, ignoreWarning);
    if (!reader)
        return std::nullopt;
    png_infop info = png_create_info_struct(reader);
    Reading reading{png};
    std::vector<unsigned char> row;
    const bool read = info && readRow(reader, info, &reading, &form, &row);
    png_destroy_read_struct(&reader, info ? &info : nullptr, nullptr);
    if (!read)
        return std::nullopt;
    return row;
}

// The deflate settings ImageMagick's writer derives from the quality: its
// tens the compression level (none: Huffman coding only), its units the
// row filter (0 to 4 that filter; 5 adaptive unless grey, palette or a
// quality below 50; 6 and 9 adaptive; 7 and 8 none), and 8 and 9 also
// run-length matching.
struct Deflate {
    int level = -1; // libpng's default
    int strategy = -1;
    int filters = PNG_NO_FILTERS;
};

Deflate deflateFor(size_t quality, int colourType) {
    if (quality == 0)
        quality = 75;
    Deflate deflate;
    if (quality <= 9)
        deflate.strategy = Z_HUFFMAN_ONLY;
    else
        deflate.level = static_cast<int>(std::min<size_t>(quality / 10, 9));
    const size_t filter = quality % 10;
    if (deflate.strategy < 0 && (filter == 8 || filter == 9))
        deflate.strategy = Z_RLE;
    switch (filter) {
    case 5:
        deflate.filters = colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_PALETTE || quality < 50
                              ? PNG_NO_FILTERS
                              : PNG_ALL_FILTERS;
        break;
    case 6:
    case 9: deflate.filters = PNG_ALL_FILTERS; break;
    case 7:
    case 8: deflate.filters = PNG_NO_FILTERS; break;
    default: deflate.filters = static_cast<int>(filter); // that one filter
    }
    return deflate;
}

// Fills one row of samples in the chosen form.
class RowMaker {
public:
    virtual ~RowMaker() = default;
    virtual void fill(size_t y, unsigned char* row) = 0;
};

struct Writing {
    png_uint_32 width, height;
    const Form* form;
    Deflate deflate;
    RowMaker* rows;
    ChunkSieve* out;
};

bool writeRows(png_structp png, png_infop info, Writing* writing, std::vector<unsigned char>* row) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, writing->out, writeData, flushNothing);
    png_set_compression_buffer_size(png, 32768);
    png_set_compression_mem_level(png, 9);
    if (writing->deflate.level >= 0)
        png_set_compression_level(png, writing->deflate.level);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, writing->deflate.filters);
    if (writing->deflate.strategy >= 0)
        png_set_compression_strategy(png, writing->deflate.strategy);
    const Form& form = *writing->form;
    png_set_IHDR(png, info, writing->width, writing->height, static_cast<int>(form.bitDepth), form.colourType,
                 form.interlace, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    if (form.colourType == PNG_COLOR_TYPE_PALETTE)
        png_set_PLTE(png, info, reinterpret_cast<png_const_colorp>(form.palette.data()),
                     static_cast<int>(form.palette.size() / 3));
    png_write_info(png, info);
    png_set_packing(png);
    const int passes = png_set_interlace_handling(png);
    for (int pass = 0; pass < passes; ++pass)
        for (png_uint_32 y = 0; y < writing->height; ++y) {
            writing->rows->fill(y, row->data());
            png_write_row(png, row->data());
        }
    png_write_end(png, info);
    return true;
}

// The picture's rows encoded in the form, into the sieve.
bool encodeRows(const MagickCore::Image* image, const Form& form, size_t quality, RowMaker& rows, ChunkSieve& out) {
    png_structp writer = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, jumpBack, ignoreWarning);
    if (!writer)
        return false;
    png_infop info = png_create_info_struct(writer);
    std::vector<unsigned char> row(image->columns * form.channels() * form.sampleBytes());
    Writing writing{static_cast<png_uint_32>(image->columns),
                    static_cast<png_uint_32>(image->rows),
                    &form,
                    deflateFor(quality, form.colourType),
                    &rows,
                    &out};
    struct Release {
        png_structp& writer;
        png_infop& info;
        ~Release() { png_destroy_write_struct(&writer, info ? &info : nullptr); }
    } release{writer, info};
    return info && writeRows(writer, info, &writing, &row);
}

// At least the size of the picture's encoding: its rows deflated at worst
// (a filter byte each, and one per row for each pass of an interlaced
// picture), in data chunks of at most 32 KB, and the stand-in's chunks.
size_t sizeBound(const MagickCore::Image* image, const Form& form, size_t standInSize) {
    const size_t raw = image->rows * (8 + image->columns * form.channels() * form.sampleBytes());
    const size_t deflated = raw + (raw >> 12) + (raw >> 14) + (raw >> 25) + 13; // zlib's compressBound
    return standInSize + deflated + 12 * (deflated / 32768 + 1) + 64;
}

// A picture of at most a palette's colours: each pixel takes the samples
// the writer gave its colour in the stand-in.
class PaletteRows : public RowMaker {
public:
    PaletteRows(const MagickCore::Image* image, const Census& census, const std::vector<unsigned char>& standIn,
                size_t pixelBytes)
        : rows_(image), columns_(image->columns), pixelBytes_(pixelBytes) {
        for (size_t i = 0; i < census.values.size(); ++i)
            samplesOf_.emplace(census.values[i], &standIn[i * pixelBytes]);
    }
    void fill(size_t y, unsigned char* row) override {
        rows_.row(y);
        uint64_t last = 0;
        const unsigned char* samples = nullptr;
        for (size_t x = 0; x < columns_; ++x, row += pixelBytes_) {
            const uint64_t value = rows_.valueAt(x).samples;
            if (!samples || value != last) {
                samples = samplesOf_.at(value);
                last = value;
            }
            std::memcpy(row, samples, pixelBytes_);
        }
    }

private:
    PixelRows rows_;
    size_t columns_, pixelBytes_;
    std::unordered_map<uint64_t, const unsigned char*> samplesOf_;
};

// A picture of more colours, opaque, in grey or true colour of 8 or 16 bits:
// each pixel's samples scaled to the depth, as the writer exports them.
class TrueColourRows : public RowMaker {
public:
    TrueColourRows(const MagickCore::Image* image, const Form& form)
        : rows_(image), columns_(image->columns), grey_(form.colourType == PNG_COLOR_TYPE_GRAY),
          sixteen_(form.bitDepth == 16) {}
    static unsigned char* put(const PixelPacket& pixel, bool grey, bool sixteen, unsigned char* out) {
        for (Quantum sample : {pixel.red, pixel.green, pixel.blue}) {
            if (sixteen) {
                *out++ = static_cast<unsigned char>(sample >> 8);
                *out++ = static_cast<unsigned char>(sample & 0xFF);
            } else {
                *out++ = MagickCore::ScaleQuantumToChar(sample);
            }
            if (grey)
                break;
        }
        return out;
    }
    void fill(size_t y, unsigned char* row) override {
        const PixelPacket* pixels = rows_.row(y);
        for (size_t x = 0; x < columns_; ++x)
            row = put(pixels[x], grey_, sixteen_, row);
    }

private:
    PixelRows rows_;
    size_t columns_;
    bool grey_, sixteen_;
};

// The stand-in's pixels in the order they were put in.
std::vector<PixelPacket> standInPixels(const Census& census) {
    std::vector<PixelPacket> pixels = census.colours;
    pixels.insert(pixels.end(), census.witnesses.begin(), census.witnesses.end());
    return pixels;
}

// The census of a plain PNG picture and ImageMagick's encoding of its
// stand-in; none when the stand-in cannot speak for the picture.
struct StandIn {
    Census census;
    std::vector<PixelPacket> pixels;
    std::string bytes;
};

std::optional<StandIn> standInFor(Magick::Image& image) {
    if (!isPlainPng(image.constImage(), image.constImageInfo()))
        return std::nullopt;
    // The writer would do the same first.
    if (image.classType() == MagickCore::PseudoClass)
        image.classType(MagickCore::DirectClass);
    const MagickCore::Image* picture = image.constImage();
    StandIn standIn{takeCensus(picture), {}, {}};
    // The writer reduces samples of a picture of fewer than 4 bits first, and
    // its choices for a picture of many colours with transparency depend on
    // every pixel's opacity.
    if (standIn.census.manyColours && (picture->matte || picture->depth < 4))
        return std::nullopt;
    standIn.pixels = standInPixels(standIn.census);
    std::optional<std::string> bytes = encodeOneRowInPlaceOf(image, standIn.pixels);
    if (!bytes)
        return std::nullopt;
    standIn.bytes = std::move(*bytes);
    return standIn;
}

} // namespace

std::optional<std::string> pngStandIn(Magick::Image& image) {
    std::optional<StandIn> standIn = standInFor(image);
    if (!standIn)
        return std::nullopt;
    return std::move(standIn->bytes);
}

bool encodePng(Magick::Image& image, ByteSink& sink) {
    const std::optional<StandIn> made = standInFor(image);
    if (!made)
        return false;
    const MagickCore::Image* picture = image.constImage();
    const Census& census = made->census;
    const std::vector<PixelPacket>& pixels = made->pixels;
    const std::string& standIn = made->bytes;
    const std::vector<Chunk> chunks = chunksOf(standIn);
    Form form;
    const std::optional<std::vector<unsigned char>> samples = standInSamples(standIn, form);
    if (chunks.empty() || !samples)
        return false;
    for (const Chunk& chunk : chunks)
        if (chunk.type == "PLTE")
            form.palette = chunk.data;
    const size_t pixelBytes = form.channels() * form.sampleBytes();
    if (samples->size() != pixels.size() * pixelBytes)
        return false;

    std::unique_ptr<RowMaker> maker;
    if (!census.manyColours) {
        maker = std::make_unique<PaletteRows>(picture, census, *samples, pixelBytes);
    } else {
        // Only where the stand-in shows that each sample is the pixel's own,
        // scaled to the depth.
        const bool plain = (form.colourType == PNG_COLOR_TYPE_GRAY || form.colourType == PNG_COLOR_TYPE_RGB) &&
                           (form.bitDepth == 8 || form.bitDepth == 16) && !form.transparency;
        if (!plain)
            return false;
        std::vector<unsigned char> expected(pixelBytes);
        for (size_t i = 0; i < pixels.size(); ++i) {
            TrueColourRows::put(pixels[i], form.colourType == PNG_COLOR_TYPE_GRAY, form.bitDepth == 16,
                                expected.data());
            if (std::memcmp(expected.data(), samples->data() + i * pixelBytes, pixelBytes) != 0)
                return false;
        }
        maker = std::make_unique<TrueColourRows>(picture, form);
    }

    sink.expect(sizeBound(picture, form, standIn.size()));
    ChunkSieve sieve(sink, chunks);
    if (!encodeRows(picture, form, image.constImageInfo()->quality, *maker, sieve)) {
        sink.clear();
        return false;
    }
    sieve.finish();
    return true;
}

} // namespace lumexa
