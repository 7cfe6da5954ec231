#pragma once

#include <functional>
#include <span>
#include <string>

// Pictures of a few kilobytes that would ask ImageMagick for minutes of work
// or gigabytes of memory in a step that reports no progress: dashes,
// glyphs, round joins and arcs of drawings, text chunks, profiles and
// comments, layers. The image server refuses each before that step, with a
// reason. Beside them, pictures of the same kinds as cameras and drawing
// programs write them, which it reads. For the tests and the benchmarks.
namespace lumexatest {

struct HostilePicture {
    const char* name;
    std::function<std::string()> make;
    const char* extension; // of its file
    const char* reason;    // what the refusal says
    bool fileOnly = false; // refused as a file (as image data only its first frame is read)
};
std::span<const HostilePicture> hostilePictures();

struct OrdinaryPicture {
    const char* name;
    std::function<std::string()> make;
};
std::span<const OrdinaryPicture> ordinaryPictures();

// Pieces of them.
std::string repeated(const std::string& text, size_t times);
std::string drawing(int width, int height, const std::string& inside);
// A GIF of `frames` frames of 2x2 pixels, the first red, the others blue.
std::string animatedGif(size_t frames);

} // namespace lumexatest
