#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The name index of a keyed store: positions 0..size()-1 in ascending key
// order (storekey::compareKeys), each naming a row of the store's value
// table, plus the key of every row in use.
//
// The positions are kept in a list of sorted blocks of at most MaxBlock row
// numbers with the position at which each block starts, so that inserting
// or removing one entry moves at most one block's worth of numbers and the
// starts after it, instead of the whole index (a single sorted array would
// make filling a large store quadratic). Lookups stay binary searches: over
// the blocks' last keys, then inside one block.
class SortedKeyIndex {
public:
    struct Probe {
        int32_t position; // where the key is, or where it would be inserted
        bool found;
    };

    int32_t size() const { return size_; }

    // The first position whose key is not below the key.
    Probe find(std::string_view key) const;

    int32_t rowAt(int32_t position) const;
    const std::string& keyOfRow(int32_t row) const { return keyOfRow_[static_cast<size_t>(row)]; }

    // Puts the row with its key at the position (0..size()), moving the
    // entries from there on up by one.
    void insert(int32_t position, int32_t row, std::string key);
    // Removes the entry at the position and returns its row.
    int32_t erase(int32_t position);
    void clear();

private:
    static constexpr size_t MaxBlock = 512;

    size_t blockOf(int32_t position) const;
    void removeBlock(size_t block);
    const std::string& lastKeyOf(size_t block) const { return keyOfRow(blocks_[block].back()); }

    std::vector<std::vector<int32_t>> blocks_; // never an empty block
    std::vector<int32_t> blockStart_;          // position of each block's first entry
    std::vector<std::string> keyOfRow_;        // "" for rows not in the index
    int32_t size_ = 0;
};
