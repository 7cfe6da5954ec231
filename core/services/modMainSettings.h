#pragma once

#include "platform/Registry.h"

#include <cstdint>
#include <string>

namespace modMain {

// The key of a section: "Software\Ze Vozivudevudu\Tesselo\<Section>\".
std::string SettingsKey(const std::string& Section);

// The text value Key of the section, or Default when it was never written;
// the empty text only when the registry itself failed.
std::string ReadSetting(const std::string& Section, const std::string& Key, const std::string& Default,
                        uint32_t hKey = platform::HKEY_CURRENT_USER);

// Stores Value as the text value Key of the section. A failure is not
// reported: the setting then reads back as its default.
void WriteSetting(const std::string& Section, const std::string& Key, const std::string& Value,
                  uint32_t hKey = platform::HKEY_CURRENT_USER);

} // namespace modMain
