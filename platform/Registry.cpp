/*
 * Each call maps the root number to a hive file, locks the folder, parses the whole file into a
 * tree of keys and works on that tree. Nothing is kept between calls, so a change by another
 * process shows in the next call. Queries take the lock shared and drop their tree afterwards. The
 * changing methods hand a small edit function to modify(), which holds the lock exclusively from
 * loading to renaming, so that no other writer's change is lost in between.
 */
#include "platform/Registry.h"

#include "platform/Files.h"
#include "platform/RegistryFile.h"

#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

using registryfile::find;
using registryfile::findOrCreate;
using registryfile::Key;
using registryfile::lowerAscii;
using registryfile::splitPath;

namespace {

const char* hiveFileName(uint32_t root) {
    switch (root) {
    case HKEY_CLASSES_ROOT: return "classes-root.reg";
    case HKEY_CURRENT_USER: return "current-user.reg";
    case HKEY_LOCAL_MACHINE: return "local-machine.reg";
    case HKEY_USERS: return "users.reg";
    default: return nullptr;
    }
}

// Holds the folder's advisory lock for one read or read-modify-write.
class HiveLock {
public:
    // The lock sits on a file of its own because a change replaces the hive by a rename: a lock on
    // the hive would stay with the old file. One lock file serves all four hives. Close-on-exec
    // keeps a started program from inheriting the descriptor and holding the lock on.
    HiveLock(const std::filesystem::path& folder, int operation) {
        fd_ = ::open((folder / ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ >= 0)
            ::flock(fd_, operation);
    }
    ~HiveLock() {
        // Closing the only descriptor of this open also releases the lock.
        if (fd_ >= 0)
            ::close(fd_);
    }
    HiveLock(const HiveLock&) = delete;
    HiveLock& operator=(const HiveLock&) = delete;

private:
    int fd_ = -1;
};

std::unique_ptr<Key> load(const std::filesystem::path& file) {
    // A hive not yet written reads as empty text, which parses to a bare root key.
    auto text = readWholeFile(file);
    return registryfile::parse(text ? *text : std::string());
}

} // namespace

std::filesystem::path Registry::defaultFolder() {
    // A variable set to an empty string counts as unset here and below.
    if (const char* dir = std::getenv("TESSELO_REGISTRY_DIR"); dir && *dir)
        return dir;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
        return std::filesystem::path(config) / "tesselo" / "registry";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : "/tmp") / ".config" / "tesselo" / "registry";
}

Registry::Registry(std::filesystem::path folder) : folder_(std::move(folder)) {}

long Registry::queryValue(uint32_t root, std::string_view subKey, std::string_view name, RegistryValue& value) const {
    const char* file = hiveFileName(root);
    if (!file)
        return ERROR_INVALID_HANDLE;
    std::error_code ec;
    if (!std::filesystem::exists(folder_ / file, ec))
        return ERROR_FILE_NOT_FOUND;
    HiveLock lock(folder_, LOCK_SH);
    auto tree = load(folder_ / file);
    Key* key = find(*tree, subKey);
    if (!key)
        return ERROR_FILE_NOT_FOUND;
    auto it = key->values.find(lowerAscii(name));
    if (it == key->values.end())
        return ERROR_FILE_NOT_FOUND;
    // The caller's value is written only on success; the pair's first half is the name's spelling.
    value = it->second.second;
    return ERROR_SUCCESS;
}

bool Registry::keyExists(uint32_t root, std::string_view subKey) const {
    const char* file = hiveFileName(root);
    if (!file)
        return false;
    HiveLock lock(folder_, LOCK_SH);
    auto tree = load(folder_ / file);
    // An empty path finds the root key itself, so it exists for every known root, even before a
    // hive is written.
    return find(*tree, subKey) != nullptr;
}

long Registry::enumSubKeys(uint32_t root, std::string_view subKey, std::vector<std::string>& names) const {
    const char* file = hiveFileName(root);
    if (!file)
        return ERROR_INVALID_HANDLE;
    HiveLock lock(folder_, LOCK_SH);
    auto tree = load(folder_ / file);
    Key* key = find(*tree, subKey);
    if (!key)
        return ERROR_FILE_NOT_FOUND;
    // Cleared only once the key is found, so a failure leaves the caller's list as it was.
    names.clear();
    for (const auto& [lower, sub] : key->subKeys)
        names.push_back(sub->name);
    return ERROR_SUCCESS;
}

namespace {

// Loads the hive, lets change() edit it, and writes it back when change()
// reports ERROR_SUCCESS.
template <typename Change>
long modify(const std::filesystem::path& folder, uint32_t root, Change change) {
    const char* file = hiveFileName(root);
    if (!file)
        return ERROR_INVALID_HANDLE;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec)
        return ERROR_ACCESS_DENIED;
    // Each HiveLock opens the lock file anew, so a second one on this folder, even in the same
    // thread, would wait for this one: change() must not call back into the registry.
    HiveLock lock(folder, LOCK_EX);
    auto tree = load(folder / file);
    long status = change(*tree);
    // An edit that fails, such as deleting a missing value, leaves the file unwritten.
    if (status != ERROR_SUCCESS)
        return status;
    return writeFileAtomically(folder / file, registryfile::serialize(*tree)) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

} // namespace

long Registry::setValue(uint32_t root, std::string_view subKey, std::string_view name, const RegistryValue& value) {
    return modify(folder_, root, [&](Key& tree) {
        findOrCreate(tree, subKey).values[lowerAscii(name)] = {std::string(name), value};
        return ERROR_SUCCESS;
    });
}

long Registry::createKey(uint32_t root, std::string_view subKey) {
    return modify(folder_, root, [&](Key& tree) {
        findOrCreate(tree, subKey);
        return ERROR_SUCCESS;
    });
}

long Registry::deleteValue(uint32_t root, std::string_view subKey, std::string_view name) {
    return modify(folder_, root, [&](Key& tree) -> long {
        // Uses find, not findOrCreate, so that a failed deletion adds no keys.
        Key* key = find(tree, subKey);
        if (!key || key->values.erase(lowerAscii(name)) == 0)
            return ERROR_FILE_NOT_FOUND;
        return ERROR_SUCCESS;
    });
}

long Registry::deleteKeyTree(uint32_t root, std::string_view subKey) {
    // Empty parts are dropped, so a path of backslashes alone is refused too and the root cannot
    // be deleted.
    auto parts = splitPath(subKey);
    if (parts.empty())
        return ERROR_INVALID_PARAMETER;
    return modify(folder_, root, [&](Key& tree) -> long {
        Key* parent = &tree;
        // Stops one part short, at the parent whose map holds the key: for A\B\C it walks to B and
        // erases C there.
        for (size_t i = 0; i + 1 < parts.size(); ++i) {
            auto it = parent->subKeys.find(lowerAscii(parts[i]));
            if (it == parent->subKeys.end())
                return ERROR_FILE_NOT_FOUND;
            parent = it->second.get();
        }
        return parent->subKeys.erase(lowerAscii(parts.back())) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
    });
}

} // namespace platform
