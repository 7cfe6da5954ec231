/*
 * Keeps each setting as one text value in the registry. Reading and writing both fill a clsReg
 * with the root key, the section's path and the value's name, then let it do the access. Both take
 * the path from SettingsKey, so a value is looked up where it was stored.
 */
#include "core/services/modMainSettings.h"

#include "core/services/clsReg.h"

namespace modMain {

std::string SettingsKey(const std::string& Section) { return "Software\\Ze Vozivudevudu\\Tesselo\\" + Section + "\\"; }

std::string ReadSetting(const std::string& Section, const std::string& Key, const std::string& Default, uint32_t hKey) {
    clsReg reg;
    reg.hKey = hKey;
    reg.SubKey = SettingsKey(Section);
    reg.Key = Key;
    reg.Default = Default;
    return reg.GetRegValue();
}

void WriteSetting(const std::string& Section, const std::string& Key, const std::string& Value, uint32_t hKey) {
    clsReg reg;
    reg.hKey = hKey;
    reg.SubKey = SettingsKey(Section);
    reg.Key = Key;
    reg.Value = Value;
    reg.WriteKeyValue();
}

} // namespace modMain
