#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Root keys, with the handle values the program passes around as numbers.
enum RootKey : uint32_t {
    HKEY_CLASSES_ROOT = 0x80000000u,
    HKEY_CURRENT_USER = 0x80000001u,
    HKEY_LOCAL_MACHINE = 0x80000002u,
    HKEY_USERS = 0x80000003u,
};

enum RegistryType : uint32_t { REG_SZ = 1, REG_BINARY = 3, REG_DWORD = 4 };

// Status codes, numbered as the callers report them to users.
enum RegistryStatus : long {
    ERROR_SUCCESS = 0,
    ERROR_FILE_NOT_FOUND = 2,
    ERROR_ACCESS_DENIED = 5,
    ERROR_INVALID_HANDLE = 6,
    ERROR_INVALID_PARAMETER = 87,
    ERROR_MORE_DATA = 234,
    ERROR_NO_MORE_ITEMS = 259,
};

struct RegistryValue {
    uint32_t type = REG_SZ;
    std::string data; // REG_SZ: the text without terminator; REG_DWORD: 4 bytes little-endian
};

// A hierarchical key/value store with one text file per root key in a folder
// of the user's. Key and value names match without regard to case and keep
// the spelling they were created with; the empty value name is the key's
// default value. Every change rewrites the root's file through a temporary
// file and a rename, under an advisory lock, so a reader never sees half a
// file and two processes cannot interleave their changes. The operations are
// virtual so tests can stand a failing registry in its place.
class Registry {
public:
    // $TESSELO_REGISTRY_DIR, else $XDG_CONFIG_HOME/tesselo/registry, else
    // ~/.config/tesselo/registry.
    static std::filesystem::path defaultFolder();

    explicit Registry(std::filesystem::path folder = defaultFolder());
    virtual ~Registry() = default;

    virtual long queryValue(uint32_t root, std::string_view subKey, std::string_view name, RegistryValue& value) const;
    // Creates every missing key on the path.
    virtual long setValue(uint32_t root, std::string_view subKey, std::string_view name, const RegistryValue& value);
    virtual long createKey(uint32_t root, std::string_view subKey);
    virtual bool keyExists(uint32_t root, std::string_view subKey) const;
    // Sub key names in ascending order of their lower-cased spelling.
    virtual long enumSubKeys(uint32_t root, std::string_view subKey, std::vector<std::string>& names) const;
    virtual long deleteValue(uint32_t root, std::string_view subKey, std::string_view name);
    // Removes the key with everything under it.
    virtual long deleteKeyTree(uint32_t root, std::string_view subKey);

    const std::filesystem::path& folder() const { return folder_; }

private:
    std::filesystem::path folder_;
};

} // namespace platform
