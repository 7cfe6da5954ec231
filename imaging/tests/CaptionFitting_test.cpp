#include "imaging/CaptionFitting.h"

#include <gtest/gtest.h>

using imaging::FitCaption;

namespace {

// Ten pixels a character, counted as UTF-8 characters.
double tenPerCharacter(const std::string& text) {
    double width = 0;
    for (char byte : text)
        width += (static_cast<unsigned char>(byte) & 0xC0) != 0x80 ? 10 : 0;
    return width;
}

// What dropping one character at a time gives: the reference for the cut.
std::string shortenedOneByOne(const std::string& caption, double maxWidth, const imaging::TextWidth& width) {
    std::string printed = caption;
    std::string remainder = caption;
    while (width(printed) > maxWidth) {
        remainder.pop_back();
        remainder.erase(remainder.find_last_not_of(' ') + 1);
        printed = remainder + "...";
        if (remainder.size() < 2)
            break;
    }
    return printed;
}

} // namespace

TEST(CaptionFitting, ShortensWithDotsUntilItFitsOrFewerThanTwoCharactersRemain) {
    const struct {
        const char* caption;
        double maxWidth;
        const char* printed;
    } cases[] = {
        {"Sunset", 60, "Sunset"},                              // fits exactly: whole, no dots
        {"Sunsets", 60, "Sun..."},                             // "Suns..." is 70 wide
        {"Sunset over sea", 90, "Sunset..."},                  // "Sunset o..." too wide; then "Sunset " loses its blank
        {"ab   cdefgh", 60, "ab..."},                          // blanks before the cut go
        {"abcdef", 35, "a..."},                                // stops with 1 character left, still too wide
        {"   ", 30, "   "},                                    // blanks only are a caption like any other
        {"      ", 20, "..."},                                 // ... and lose every blank when too wide
        {"\xc3\xa9t\xc3\xa9 ici", 60, "\xc3\xa9t\xc3\xa9..."}, // whole characters, not bytes
    };
    for (const auto& c : cases)
        EXPECT_EQ(FitCaption(c.caption, c.maxWidth, tenPerCharacter), c.printed) << c.caption << " in " << c.maxWidth;
}

TEST(CaptionFitting, ALongCaptionIsCutWhereDroppingOneCharacterAtATimeWouldStopWithFewMeasurements) {
    // Uneven widths and blanks spread through the text.
    auto width = [](const std::string& text) {
        double pixels = 0;
        for (char c : text)
            pixels += c == ' ' ? 4 : 5 + (c % 7);
        return pixels;
    };
    std::string caption;
    for (int i = 0; caption.size() < 5000; ++i)
        caption += std::string(1 + i % 9, static_cast<char>('a' + i % 26)) + (i % 4 == 0 ? "   " : " ");
    for (double maxWidth : {1.0, 25.0, 30.0, 118.0, 119.0, 2000.0, 34567.0}) {
        int measured = 0;
        auto counting = [&](const std::string& text) {
            ++measured;
            return width(text);
        };
        EXPECT_EQ(FitCaption(caption, maxWidth, counting), shortenedOneByOne(caption, maxWidth, width)) << maxWidth;
        EXPECT_LE(measured, 20) << maxWidth;
    }
}
