#pragma once

#include <optional>
#include <string>

// What the program tells about a display it does not like, once it has
// loaded. Message lines are separated by a lone carriage return.
struct DisplayMessage {
    std::string title;
    std::string message;
};

// Below 16 bits per pixel the program cannot run: "Serious problem".
std::optional<DisplayMessage> ColorDepthProblem(int bitsPerPixel);

// A screen narrower than 1024 or lower than 768 pixels gets a "Warning"
// naming its size; the program runs on.
std::optional<DisplayMessage> ScreenSizeWarning(float widthPixels, float heightPixels);
