#pragma once

// The names by which programs find and bind the image server: the server
// registers itself under them and the program creates it by them, so both
// take them from here, the layer they share.
namespace lumexa {

inline constexpr const char* kProgId = "Lumexa.clsLumexa";
inline constexpr const char* kClassId = "{A7C05E12-4B9D-4E36-8F21-6D0B93E5C74A}";
inline constexpr const char* kDispatchInterfaceId = "{D41F9B63-0E58-47C2-A9D3-5B8E26F07C19}";
inline constexpr const char* kDescription = "Lumexa image server (clsLumexa)";
// The server's library file, which the program keeps in its own folder.
inline constexpr const char* kLibraryFile = "liblumexa.so";

} // namespace lumexa
