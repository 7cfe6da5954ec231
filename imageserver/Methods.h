/*
 * Declares the functions that methodTable() registers, each under a dispatch identifier and an
 * exception rule. The method() template deduces the automation parameter types from these
 * signatures, so changing a type or the order here changes what callers must pass, with no edit to
 * the table. runMethodBody() calls a body with an empty result and hands on what it left there; a
 * body returns nothing and can fail by throwing a Refusal, whose detail becomes the error text.
 */
#pragma once

#include "imageserver/MethodFrame.h"

#include <cstdint>
#include <string>
#include <string_view>

// The bodies of clsLumexa's methods, one group of methods per source file.
// Each writes its result text into `result`; parameters are in the declared
// order of the method table.
namespace lumexa {

// File and format conversion (ConversionMethods.cpp)
void imh01(MethodResult& result, std::string_view path, std::string_view format);
void imh02(MethodResult& result, int32_t length, std::string_view path, std::string_view data, int32_t quality);
// Has dispatch identifier 5, not 7: the table puts imh07 to imh10 at 5 to 8, ahead of imh05 at 9
// and imh06 at 10.
void imh07(MethodResult& result, int32_t quality, int32_t length, std::string_view format, std::string_view data);
// Five int32_t parameters stand in a row, so two exchanged in the definition alone would still
// compile and link.
void imh13(MethodResult& result, std::string_view data, std::string_view format, int32_t colorSpace, int32_t imageType,
           int32_t length, int32_t depth, int32_t compression);
void imh17(MethodResult& result, int32_t length, std::string_view path, std::string_view data, int32_t quality,
           int32_t compression);
void imh18(MethodResult& result, int32_t quality, int32_t length, std::string_view format, std::string_view data,
           int32_t compression);

// Image information (InformationMethods.cpp)
void imh10(MethodResult& result, int32_t length, std::string_view data);
// Runs under KeepText, like imh10 and imh14: text appended before an ImageMagick or standard
// exception still reaches the caller, with no error marker added by the frame. A Refusal or a stop
// replaces that text.
void imh12(MethodResult& result, int32_t detail, std::string_view path);
void imh14(MethodResult& result, std::string_view path, std::string_view reportPath);

// Resizing, borders and thumbnails (ResizeMethods.cpp)
void imh03(MethodResult& result, std::string_view data, int32_t length, std::string_view overlay, int32_t overlayLength,
           int32_t captionSpace, std::string_view canvasColor, int32_t borderSize, std::string_view borderColor,
           int32_t frameSize, std::string_view frameColor, int32_t reserved1, int32_t reserved2, int32_t maxWidth,
           int32_t maxHeight);
void imh08(MethodResult& result, int32_t height, int32_t length, std::string_view data, int32_t mode, int32_t width);
void imh09(MethodResult& result, std::string_view color, int32_t length, int32_t width, int32_t height,
           std::string_view data);

// Watermarks, hidden pictures and signatures (MarkMethods.cpp)
void imh04(MethodResult& result, std::string_view cover, std::string_view mark, std::string_view stegano,
           std::string_view overlay, int32_t coverLength, int32_t markLength, int32_t steganoLength,
           int32_t overlayLength, int32_t markType, int32_t markX, int32_t markY, int32_t transparency);
void imh05(MethodResult& result, int32_t height, std::string_view resultPath, int32_t quality,
           std::string_view reserved, int32_t width, std::string_view imagePath);
void imh06(MethodResult& result, std::string_view markPath, std::string_view resultPath, int32_t quality,
           std::string_view imagePath);
void imh11(MethodResult& result, std::string_view path);

// Effects (EffectMethods.cpp)
void imh15(MethodResult& result, int32_t length, std::string_view data, std::string_view operation, int32_t amount1,
           int32_t amount2);
void imh16(MethodResult& result, int32_t height, int32_t length, std::string_view data, int32_t mode, int32_t width,
           int32_t swirl, int32_t swirlDegrees, int32_t implode, int32_t negate, int32_t edge, int32_t edgeSize,
           int32_t edgeRaised);
// The double parameters need no mention in the table row, since method() takes them from this
// signature.
void imh19(MethodResult& result, int32_t length, std::string_view data, std::string_view operation,
           std::string_view argText, double value1, double value2, double value3);

} // namespace lumexa
