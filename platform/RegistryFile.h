#pragma once

#include "platform/Registry.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::registryfile {

// In-memory tree of one root key, read from and written to its text file.
struct Key {
    std::string name;                                                    // spelling as created
    std::map<std::string, std::pair<std::string, RegistryValue>> values; // lower-cased name -> (name, value)
    std::map<std::string, std::unique_ptr<Key>> subKeys;                 // lower-cased name -> key
};

std::string lowerAscii(std::string_view text);

// Key path parts between backslashes; empty parts (doubled or trailing
// separators) are dropped.
std::vector<std::string> splitPath(std::string_view path);
Key* find(Key& root, std::string_view path);         // nullptr when missing
Key& findOrCreate(Key& root, std::string_view path); // creates missing keys

// One line per key ("K<TAB>path") and per value ("V<TAB>name<TAB>type<TAB>data"),
// fields escaped so any byte survives. Unreadable lines are skipped.
std::unique_ptr<Key> parse(const std::string& text);
std::string serialize(const Key& root);

} // namespace platform::registryfile
