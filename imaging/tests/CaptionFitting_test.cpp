#include "imaging/CaptionFitting.h"

#include <gtest/gtest.h>

#include <algorithm>

using imaging::FitCaption;

namespace {

// Ten pixels a character, counted as UTF-8 characters.
double tenPerCharacter(const std::string& text) {
    double width = 0;
    for (char byte : text)
        width += (static_cast<unsigned char>(byte) & 0xC0) != 0x80 ? 10 : 0;
    return width;
}

bool continues(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// What dropping one character at a time gives: the reference for the cut.
std::string shortenedOneByOne(const std::string& caption, double maxWidth, const imaging::TextWidth& width) {
    std::string printed = caption;
    std::string remainder = caption;
    while (width(printed) > maxWidth) {
        while (!remainder.empty() && continues(remainder.back()))
            remainder.pop_back();
        if (!remainder.empty())
            remainder.pop_back();
        remainder.erase(remainder.find_last_not_of(' ') + 1);
        printed = remainder + "...";
        if (std::count_if(remainder.begin(), remainder.end(), [](char c) { return !continues(c); }) < 2)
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

TEST(CaptionFitting, OrdinaryCaptionsAreCutAsDroppingOneCharacterAtATimeCutsThemAtEveryWidth) {
    // Uneven widths, runs of blanks (also across the first beginnings
    // measured) and characters of several bytes.
    auto width = [](const std::string& text) {
        double pixels = 0;
        for (char c : text)
            pixels += c == ' ' ? 3 : (static_cast<unsigned char>(c) & 0xC0) == 0x80 ? 0 : 4 + (c & 7);
        return pixels;
    };
    const std::string captions[] = {
        "Harbour at dusk, boats and gulls over the grey water",
        "Fields                                   of rape in May, seen from the hill above the village church",
        "\xc3\x89t\xc3\xa9 \xc3\xa0 la plage, ch\xc3\xa2teau de sable et \xc3\xa9toiles de mer \xe2\x80\x94 "
        "souvenir de vacances",
        "x",
        "                                                        blanks first, then words",
    };
    for (const std::string& caption : captions)
        for (double maxWidth = 0; maxWidth <= width(caption) + 5; maxWidth += 1)
            EXPECT_EQ(FitCaption(caption, maxWidth, width), shortenedOneByOne(caption, maxWidth, width))
                << caption << " in " << maxWidth;
}

TEST(CaptionFitting, ACaptionOfAMillionCharactersIsMeasuredOnlyInTextsAFewTimesWhatFits) {
    std::string caption;
    while (caption.size() < 1'000'000)
        caption += "Harbour at dusk, boats and gulls  ";
    for (double maxWidth : {120.0, 800.0, 5000.0}) {
        size_t longest = 0;
        int measured = 0;
        auto measuring = [&](const std::string& text) {
            longest = std::max(longest, text.size());
            ++measured;
            return tenPerCharacter(text);
        };
        // What can fit lies within the first two thousand characters.
        EXPECT_EQ(FitCaption(caption, maxWidth, measuring),
                  shortenedOneByOne(caption.substr(0, 2000), maxWidth, tenPerCharacter))
            << maxWidth;
        EXPECT_LE(longest, static_cast<size_t>(4 * maxWidth / 10 + 40)) << maxWidth;
        EXPECT_LE(measured, 20) << maxWidth;
    }
}
