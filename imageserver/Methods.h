#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The bodies of clsLumexa's methods, one group of methods per source file.
// Each writes its result text into `result`; parameters are in the declared
// order of the method table.
namespace lumexa {

// File and format conversion (ConversionMethods.cpp)
void imh01(std::string& result, std::string_view path, std::string_view format);
void imh02(std::string& result, int32_t length, std::string_view path, std::string_view data, int32_t quality);
void imh07(std::string& result, int32_t quality, int32_t length, std::string_view format, std::string_view data);
void imh13(std::string& result, std::string_view data, std::string_view format, int32_t colorSpace, int32_t imageType,
           int32_t length, int32_t depth, int32_t compression);
void imh17(std::string& result, int32_t length, std::string_view path, std::string_view data, int32_t quality,
           int32_t compression);
void imh18(std::string& result, int32_t quality, int32_t length, std::string_view format, std::string_view data,
           int32_t compression);

// Image information (InformationMethods.cpp)
void imh10(std::string& result, int32_t length, std::string_view data);
void imh12(std::string& result, int32_t detail, std::string_view path);
void imh14(std::string& result, std::string_view path, std::string_view reportPath);

} // namespace lumexa
