#pragma once

#include "imaging/ImageObject.h"

#include <cstdint>

// Makes one output picture from one input picture: a thumbnail fitted into
// MaxWidth x MaxHeight with canvas, border, frame and a caption printed
// under it (Thumbnail), or a resized copy (Resize). A server detail reaches
// ErrorText with every "magick" said as "image". See imaging::ImageObject
// for the pictures, their information, loading, saving and errors.
class clsZbimageThumb : public imaging::ImageObject {
public:
    explicit clsZbimageThumb(core::ImageServer server = core::ImageServer());

    // Gives the thumbnail a canvas of MaxWidth x MaxHeight even without a caption.
    bool Canvas = false;

    // The picture fitted into MaxWidth x MaxHeight; with a canvas (a caption,
    // or Canvas) centred in the upper MaxWidth x MaxHeight of a canvas in
    // CanvasColor whose caption area below is as high as the caption plus
    // 20; then the border and the frame. The caption is shortened with
    // "..." to fit MaxWidth and printed centred in FontColor, over its drop
    // shadow when CaptionShadow. Error 10 without an input picture, 30 when
    // the server fails (the output picture emptied).
    bool Thumbnail();
    // The picture resized by the server's resize mode (below 10 to exactly
    // Width x Height, 10 and above fitted inside). Error 100 for a size
    // below 1, 10 without an input picture, 30 when the server fails.
    bool Resize(int32_t Width, int32_t Height, int32_t Method);
    // The modes that fit the picture inside the size, plainly scaled or
    // smoothly resampled.
    static constexpr int32_t FitPlain = 10;
    static constexpr int32_t FitSmooth = 11;

    // Above 0.
    int32_t MaxWidth();
    void setMaxWidth(int32_t value);
    int32_t MaxHeight();
    void setMaxHeight(int32_t value);
    // 0 or more.
    int32_t BorderSize();
    void setBorderSize(int32_t value);
    int32_t FrameSize();
    void setFrameSize(int32_t value);
    int32_t BorderColor();
    void setBorderColor(int32_t color);
    int32_t FrameColor();
    void setFrameColor(int32_t color);
    int32_t CanvasColor();
    void setCanvasColor(int32_t color);

private:
    int32_t maxWidth_ = 120;
    int32_t maxHeight_ = 120;
    int32_t borderSize_ = 0;
    int32_t frameSize_ = 0;
    int32_t borderColor_;
    int32_t frameColor_;
    int32_t canvasColor_;
};
