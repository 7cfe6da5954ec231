#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The name index of a keyed store: positions 0..size()-1 in ascending key
// order (storekey::compareKeys), each naming a row of the store's value
// table and holding the row's key.
//
// The positions are kept in a list of sorted blocks of at most MaxBlock
// entries, so that inserting or removing one entry moves at most one
// block's worth of entries; a Fenwick tree of the block sizes gives the
// position at which each block starts, so no entry after the change is
// touched. Lookups stay binary searches: over the blocks' last keys, then
// inside one block. A whole table of rows can also be indexed at once
// (indexRows), sorting it a single time.
//
// The keys lie back to back in one text, each after its 16-bit length, and
// every entry holds where its key begins: a small store costs little, and a
// comparison reads the key without going through the row. A key no longer in
// use is garbage until the text is compacted.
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

    // Puts the row with its key at the position (0..size()), moving the
    // entries from there on up by one.
    void insert(int32_t position, int32_t row, std::string_view key);
    // Removes the entry at the position and returns its row.
    int32_t erase(int32_t position);
    void clear();

private:
    struct Entry {
        int32_t row;
        uint32_t key; // offset of the key's length in keys_
    };
    struct BatchEntry {
        uint64_t eightBytes; // of the key after the beginning all keys share, for sorting
        Entry entry;
    };

public:
    // Building the index of a whole table at once: on an empty index, make
    // room for the batch with reserve, give the rows 0, 1, 2, ... their
    // trimmed names in row order with addName, then call indexRows with the
    // batch.
    class Batch {
    private:
        friend class SortedKeyIndex;
        std::vector<BatchEntry> entries_; // in row order
        // The beginning every key so far shares, and the first entry whose
        // eight bytes were taken after it (those before it need taking again).
        std::string firstKey_;
        size_t shared_ = 0;
        size_t sharedSince_ = 0;
    };
    // Room, taken once, for a batch of that many rows whose names take
    // about `nameBytes` in all (a key takes at most its name's bytes, and
    // at most 64 characters).
    void reserve(Batch& batch, size_t rows, uint64_t nameBytes);
    // Keys the next row of the batch by its name, trimmed.
    void addName(Batch& batch, std::string_view trimmedName);
    // Indexes the rows of the batch, sorting them once (not at all when they
    // came in key order). False, leaving the index empty, when two rows share
    // a key.
    bool indexRows(Batch batch);

private:
    static constexpr size_t MaxBlock = 512;

    using Block = std::vector<Entry>;

    std::string_view keyAt(uint32_t offset) const;
    uint32_t storeKey(std::string_view key);
    void growKeyRoom(size_t needed);
    // Copies the keys in use to a new text when most of the text is unused.
    void compactKeysWhenWasteful();

    // The block holding the position (0..size()-1) and its first position.
    size_t blockOf(int32_t position, int32_t& start) const;
    int32_t startOf(size_t block) const;
    void insertIntoBlock(size_t block, size_t offset, Entry entry);
    void changeBlockSize(size_t block, int32_t change);
    void rebuildStarts();
    void removeBlock(size_t block);

    std::vector<Block> blocks_; // never an empty block
    // Fenwick tree over the block sizes; empty while there is one block.
    std::vector<int32_t> starts_;
    std::string keys_; // its length is room; the keys take keyBytes_ of it
    uint32_t keyBytes_ = 0;
    uint32_t unusedKeyBytes_ = 0;
    int32_t size_ = 0;
};
