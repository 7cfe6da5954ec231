#pragma once

#include "platform/Registry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Small registry client: the caller fills the public fields, then calls one
// member. Failures never raise; they land in Error and ErrorText.
class clsReg {
public:
    // Root key handle values for hKey.
    static constexpr uint32_t HKEY_CLASSES_ROOT = platform::HKEY_CLASSES_ROOT;
    static constexpr uint32_t HKEY_CURRENT_USER = platform::HKEY_CURRENT_USER;
    static constexpr uint32_t HKEY_LOCAL_MACHINE = platform::HKEY_LOCAL_MACHINE;
    static constexpr uint32_t HKEY_USERS = platform::HKEY_USERS;

    clsReg(); // the user's registry
    explicit clsReg(std::shared_ptr<platform::Registry> registry);

    uint32_t hKey = 0;
    std::string SubKey;
    std::string Key;
    std::string Value;
    std::string Default;
    int16_t Error = 0; // 0, a registry status code, or a run-time error number
    std::string ErrorText;

    // The names of the sub keys of SubKey. True when there is at least one;
    // SubKeys then holds exactly those names, otherwise it is left as it was.
    bool getRegSubKeys(std::vector<std::string>& SubKeys);
    // The text value Key of SubKey up to its first zero byte, or Default
    // when the value or key is missing.
    std::string GetRegValue();
    // The number value (REG_DWORD) Key of SubKey as decimal text, or Default
    // when it is missing or not a number value.
    std::string GetRegDWvalue();
    // Writes Value as the text value Key of SubKey, creating missing keys;
    // Error is 0 when it was written.
    void WriteKeyValue();

private:
    void clearError();
    void recordRunTimeFailure(int number, const std::string& description);
    template <typename Body, typename Result>
    Result guarded(Body body, Result onFailure);

    std::shared_ptr<platform::Registry> registry_;
};
