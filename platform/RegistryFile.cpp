/*
 * Turns a tree of keys into lines of tab-separated fields and back. A K line gives a key's full
 * path, and the V lines after it give that key's values, so their order matters. Escaping keeps
 * tabs and line ends out of the fields, which is what lets parse() split lines and fields before
 * it unescapes them. Path lookups and parse() share the same splitting and lower-casing, so a
 * reloaded tree answers to the same names.
 */
#include "platform/RegistryFile.h"

#include <cstdio>
#include <sstream>
#include <vector>

namespace platform::registryfile {

// Changes only A to Z, whatever the locale; bytes of other letters stay, so names differing in the
// case of an accented letter are different names.
std::string lowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

namespace {

std::string escape(std::string_view text) {
    std::string out;
    // Unsigned, so that bytes from 0x80 up (UTF-8 text) do not count as negative and pass through
    // unchanged.
    for (unsigned char c : text) {
        if (c == '\\')
            out += "\\\\";
        else if (c < 0x20 || c == 0x7F) {
            // Four characters and the terminator: a tab becomes \x09.
            char buffer[5];
            std::snprintf(buffer, sizeof buffer, "\\x%02X", c);
            out += buffer;
        } else
            out += static_cast<char>(c);
    }
    return out;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

bool unescape(std::string_view text, std::string& out) {
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == '\\') {
            out += '\\';
            ++i;
        } else if (i + 3 < text.size() && text[i + 1] == 'x' && hexDigit(text[i + 2]) >= 0 &&
                   hexDigit(text[i + 3]) >= 0) {
            // For \x1F this gives 1 * 16 + 15 = 31; the step below skips three characters and the
            // loop the fourth.
            out += static_cast<char>(hexDigit(text[i + 2]) * 16 + hexDigit(text[i + 3]));
            i += 3;
        } else
            return false;
    }
    return true;
}

std::vector<std::string_view> splitTabs(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    for (;;) {
        size_t tab = line.find('\t', start);
        // Empty fields are kept, as the default value has an empty name: its V line must still
        // split into four.
        fields.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos)
            return fields;
        start = tab + 1;
    }
}

void write(const Key& key, const std::string& path, std::ostringstream& out) {
    // Written for a key without values too, so that empty keys survive. The backslashes between
    // names are doubled by the escaping and undone before parse() splits the path.
    out << "K\t" << escape(path) << '\n';
    for (const auto& [lower, entry] : key.values)
        out << "V\t" << escape(entry.first) << '\t' << entry.second.type << '\t' << escape(entry.second.data) << '\n';
    for (const auto& [lower, sub] : key.subKeys)
        write(*sub, path.empty() ? sub->name : path + "\\" + sub->name, out);
}

} // namespace

std::vector<std::string> splitPath(std::string_view path) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t sep = path.find('\\', start);
        auto part = path.substr(start, sep == std::string_view::npos ? std::string_view::npos : sep - start);
        if (!part.empty())
            parts.emplace_back(part);
        if (sep == std::string_view::npos)
            break;
        start = sep + 1;
    }
    return parts;
}

Key* find(Key& root, std::string_view path) {
    Key* key = &root;
    for (const auto& part : splitPath(path)) {
        auto it = key->subKeys.find(lowerAscii(part));
        if (it == key->subKeys.end())
            return nullptr;
        key = it->second.get();
    }
    return key;
}

Key& findOrCreate(Key& root, std::string_view path) {
    Key* key = &root;
    for (const auto& part : splitPath(path)) {
        auto& slot = key->subKeys[lowerAscii(part)];
        // The lookup above has just added an empty slot if the key is new; only then is the name
        // set, so an existing key keeps its first spelling.
        if (!slot) {
            slot = std::make_unique<Key>();
            slot->name = part;
        }
        key = slot.get();
    }
    return *key;
}

std::unique_ptr<Key> parse(const std::string& text) {
    auto root = std::make_unique<Key>();
    Key* current = root.get();
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        auto fields = splitTabs(line);
        std::string first, second;
        // Lines that fit neither form, such as the heading comment, are passed over.
        if (fields.size() == 2 && fields[0] == "K" && unescape(fields[1], first)) {
            current = &findOrCreate(*root, first);
        } else if (fields.size() == 4 && fields[0] == "V" && unescape(fields[1], first) &&
                   unescape(fields[3], second)) {
            RegistryValue value;
            try {
                // stoul throws on text that is no number or is too large; that value alone is
                // skipped.
                value.type = static_cast<uint32_t>(std::stoul(std::string(fields[2])));
            } catch (...) {
                continue;
            }
            value.data = second;
            // If a name occurs twice under a key, the later line wins.
            current->values[lowerAscii(first)] = {first, value};
        }
    }
    return root;
}

std::string serialize(const Key& root) {
    std::ostringstream out;
    out << "# Tesselo registry hive; edit with care\n";
    write(root, "", out);
    return out.str();
}

} // namespace platform::registryfile
