#pragma once

#include <Magick++.h>
#include <cstdint>
#include <string>

// Pictures made for the image server's tests and benchmarks, with Magick++
// in the calling process, and PNG chunks made by hand.
namespace lumexatest {

Magick::Image solid(size_t width, size_t height, const std::string& color);
std::string encode(Magick::Image image, const std::string& format);
std::string png(size_t width, size_t height, const std::string& color = "#C81E3C");

// PNG made by hand: a chunk with its length and check sum, and a number as
// PNG writes it.
void putBig32(std::string& out, uint32_t value);
std::string pngChunk(const std::string& type, const std::string& data);

} // namespace lumexatest
