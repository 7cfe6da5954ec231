/*
 * Reads and writes the registry place that the public fields name. Each public member passes its
 * work as a lambda to guarded, which clears the last error, runs the lambda and turns an exception
 * into a recorded error and a fallback result. A failing status from a read is not recorded: the
 * caller gets Default or false with Error 0. WriteKeyValue does record its status.
 */
#include "core/services/clsReg.h"

#include "core/model/Variant.h"
#include "platform/RunTimeError.h"

#include <cstring>
#include <new>

using core::strOfNumber;

clsReg::clsReg() : clsReg(std::make_shared<platform::Registry>()) {}

clsReg::clsReg(std::shared_ptr<platform::Registry> registry) : registry_(std::move(registry)) {}

void clsReg::clearError() {
    Error = 0;
    ErrorText.clear();
}

void clsReg::recordRunTimeFailure(int number, const std::string& description) {
    Error = static_cast<int16_t>(number);
    ErrorText = "Error (" + strOfNumber(number) + ") " + description;
}

// Runs body, turning anything it throws into Error/ErrorText and onFailure.
template <typename Body, typename Result>
Result clsReg::guarded(Body body, Result onFailure) {
    // Cleared before the body runs, so an error that the body sets itself, as in WriteKeyValue, is
    // still there afterwards.
    clearError();
    try {
        return body();
    } catch (const RunTimeError& e) {
        recordRunTimeFailure(e.number(), e.description());
    } catch (const std::bad_alloc&) {
        recordRunTimeFailure(static_cast<int>(ErrorNumber::OutOfMemory),
                             standardErrorDescription(static_cast<int>(ErrorNumber::OutOfMemory)));
    } catch (const std::exception& e) {
        recordRunTimeFailure(static_cast<int>(ErrorNumber::DeviceIOError), e.what());
    }
    return onFailure;
}

bool clsReg::getRegSubKeys(std::vector<std::string>& SubKeys) {
    return guarded(
        [&] {
            // Collected in a local list, so a failed or empty listing leaves the caller's names
            // alone.
            std::vector<std::string> names;
            if (registry_->enumSubKeys(hKey, SubKey, names) != platform::ERROR_SUCCESS || names.empty())
                return false;
            SubKeys = std::move(names);
            return true;
        },
        false);
}

// A missing value gives Default, but an exception gives the empty text with the failure recorded.
std::string clsReg::GetRegValue() {
    return guarded(
        [&] {
            platform::RegistryValue value;
            if (registry_->queryValue(hKey, SubKey, Key, value) != platform::ERROR_SUCCESS)
                return Default;
            // The type is not checked: whatever is stored reads as text.
            return value.data.substr(0, value.data.find('\0'));
        },
        std::string());
}

std::string clsReg::GetRegDWvalue() {
    return guarded(
        [&] {
            platform::RegistryValue value;
            if (registry_->queryValue(hKey, SubKey, Key, value) != platform::ERROR_SUCCESS ||
                value.type != platform::REG_DWORD || value.data.size() != 4)
                return Default;
            // The bytes 10 01 00 00 (hex) give 0x110, read as "272". The cast to unsigned char
            // matters: a negative char would be sign-extended and fill the higher bits with ones.
            uint32_t number = 0;
            for (int i = 3; i >= 0; --i) // little-endian
                number = (number << 8) | static_cast<unsigned char>(value.data[i]);
            return std::to_string(number);
        },
        std::string());
}

void clsReg::WriteKeyValue() {
    guarded(
        [&] {
            long status = registry_->setValue(hKey, SubKey, Key, {platform::REG_SZ, Value});
            if (status != platform::ERROR_SUCCESS) {
                Error = static_cast<int16_t>(status);
                ErrorText = "Unable to write to registry (" + SubKey + "\\" + Key + " '" + Value + "')";
            }
            // The value is not used; guarded needs a result to return.
            return 0;
        },
        0);
}
