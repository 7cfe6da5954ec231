#include "core/model/SortedKeyIndex.h"

#include "core/model/KeyRadixSort.h"
#include "core/model/StoreKey.h"
#include "core/model/TightGrowth.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

using storekey::compareKeys;
using storekey::eightBytesFrom;
using storekey::sortByKeys;

namespace {

// Up to this many entries or key bytes a block or the text of keys grows
// one at a time.
constexpr size_t SmallEntries = 16;
constexpr size_t SmallKeyBytes = 128;
constexpr size_t RoomAtATime = 64 * 1024;
constexpr size_t LengthBytes = 2;
constexpr size_t MostKeyBytes = 4 * storekey::KeyCharacters;

size_t lowestBit(size_t k) { return k & (~k + 1); }

// How many of their first `most` bytes two texts share, compared eight at a
// time where both have them.
size_t sharedBeginning(std::string_view a, std::string_view b, size_t most) {
    const size_t readable = std::min(a.size(), b.size());
    most = std::min(most, readable);
    size_t at = 0;
    for (; at < most && at + 8 <= readable; at += 8) {
        uint64_t x, y;
        std::memcpy(&x, a.data() + at, 8);
        std::memcpy(&y, b.data() + at, 8);
        if (const uint64_t differing = x ^ y; differing != 0) {
            const int bit = std::endian::native == std::endian::little ? std::countr_zero(differing)
                                                                       : std::countl_zero(differing);
            return std::min(most, at + static_cast<size_t>(bit) / 8);
        }
    }
    while (at < most && a[at] == b[at])
        ++at;
    return std::min(at, most);
}

} // namespace

std::string_view SortedKeyIndex::keyAt(uint32_t offset) const {
    const auto* at = reinterpret_cast<const unsigned char*>(keys_.data()) + offset;
    return {reinterpret_cast<const char*>(at) + LengthBytes, static_cast<size_t>(at[0] | at[1] << 8)};
}

uint32_t SortedKeyIndex::storeKey(std::string_view key) {
    const uint32_t offset = keyBytes_;
    const size_t needed = size_t{offset} + LengthBytes + key.size();
    if (needed > keys_.size())
        growKeyRoom(needed);
    char* at = keys_.data() + offset;
    at[0] = static_cast<char>(key.size() & 0xFF);
    at[1] = static_cast<char>(key.size() >> 8);
    if (!key.empty())
        std::memcpy(at + LengthBytes, key.data(), key.size());
    keyBytes_ = static_cast<uint32_t>(needed);
    return offset;
}

// The room is the text's length, so that a key is written into it without
// the text's bookkeeping, and never more than offsets reach. The text grows
// as makeRoom grows it; the room grows into it some kilobytes at a time,
// each cleared just before keys fill it.
void SortedKeyIndex::growKeyRoom(size_t needed) {
    constexpr size_t MostRoom = std::numeric_limits<uint32_t>::max();
    if (needed > MostRoom)
        throw std::bad_alloc();
    if (needed > keys_.capacity()) {
        keys_.resize(keyBytes_);
        makeRoom(keys_, needed - keyBytes_, SmallKeyBytes);
    }
    keys_.resize(std::min({keys_.capacity(), MostRoom, std::max<size_t>(needed, keyBytes_ + RoomAtATime)}));
}

void SortedKeyIndex::compactKeysWhenWasteful() {
    if (unusedKeyBytes_ <= SmallKeyBytes || unusedKeyBytes_ <= keyBytes_ / 2)
        return;
    std::string kept;
    kept.reserve(keyBytes_ - unusedKeyBytes_);
    const auto keep = [&](Entry& entry) {
        const auto offset = static_cast<uint32_t>(kept.size());
        kept.append(keys_, entry.key, LengthBytes + keyAt(entry.key).size());
        entry.key = offset;
    };
    for (Block& block : blocks_)
        std::for_each(block.begin(), block.end(), keep);
    keyBytes_ = static_cast<uint32_t>(kept.size());
    keys_ = std::move(kept);
    unusedKeyBytes_ = 0;
}

SortedKeyIndex::Probe SortedKeyIndex::find(std::string_view key) const {
    // First block whose last key is not below the key.
    size_t lo = 0, hi = blocks_.size();
    while (lo < hi) {
        size_t mid = lo + (hi - lo) / 2;
        if (compareKeys(keyAt(blocks_[mid].back().key), key) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo == blocks_.size())
        return {size_, false};
    const Block& block = blocks_[lo];
    auto it = std::partition_point(block.begin(), block.end(),
                                   [&](const Entry& entry) { return compareKeys(keyAt(entry.key), key) < 0; });
    // The block's last key is not below the key, so `it` is inside the block.
    return {startOf(lo) + static_cast<int32_t>(it - block.begin()), compareKeys(keyAt(it->key), key) == 0};
}

// The tree's node k (counted from 1) is starts_[k - 1]; it holds the sizes
// of the blocks k - lowestBit(k) to k - 1 (counted from 0).
int32_t SortedKeyIndex::startOf(size_t block) const {
    int32_t start = 0;
    for (size_t k = starts_.empty() ? 0 : block; k > 0; k -= lowestBit(k))
        start += starts_[k - 1];
    return start;
}

size_t SortedKeyIndex::blockOf(int32_t position, int32_t& start) const {
    const size_t n = starts_.size();
    size_t blocksBefore = 0;
    int32_t left = position;
    for (size_t step = std::bit_floor(n); step > 0; step >>= 1) {
        if (blocksBefore + step <= n && starts_[blocksBefore + step - 1] <= left) {
            blocksBefore += step;
            left -= starts_[blocksBefore - 1];
        }
    }
    start = position - left;
    return blocksBefore;
}

void SortedKeyIndex::changeBlockSize(size_t block, int32_t change) {
    for (size_t k = block + 1; k <= starts_.size(); k += lowestBit(k))
        starts_[k - 1] += change;
}

void SortedKeyIndex::rebuildStarts() {
    const size_t n = blocks_.size();
    if (n <= 1) {
        std::vector<int32_t>().swap(starts_);
        return;
    }
    starts_.resize(n);
    for (size_t k = 1; k <= n; ++k)
        starts_[k - 1] = static_cast<int32_t>(blocks_[k - 1].size());
    for (size_t k = 1; k <= n; ++k)
        if (const size_t parent = k + lowestBit(k); parent <= n)
            starts_[parent - 1] += starts_[k - 1];
}

int32_t SortedKeyIndex::rowAt(int32_t position) const {
    int32_t start = 0;
    const size_t block = blockOf(position, start);
    return blocks_[block][static_cast<size_t>(position - start)].row;
}

void SortedKeyIndex::insertIntoBlock(size_t block, size_t offset, Entry entry) {
    Block& entries = blocks_[block];
    // One more at a time while small, then doubling, but never more room
    // than a full block needs.
    if (entries.size() == entries.capacity())
        entries.reserve(
            std::min(entries.size() < SmallEntries ? entries.size() + 1 : entries.size() * 2, MaxBlock + 1));
    entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(offset), entry);
    ++size_;
    if (entries.size() <= MaxBlock) {
        changeBlockSize(block, 1);
        return;
    }
    const size_t half = entries.size() / 2;
    Block upper;
    upper.reserve(MaxBlock + 1);
    upper.assign(entries.begin() + static_cast<std::ptrdiff_t>(half), entries.end());
    blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(block) + 1, std::move(upper));
    blocks_[block].resize(half); // only now: the insertion above may fail
    rebuildStarts();
}

void SortedKeyIndex::insert(int32_t position, int32_t row, std::string_view key) {
    if (blocks_.empty())
        blocks_.emplace_back();
    int32_t start = 0;
    size_t block;
    if (position == size_) {
        block = blocks_.size() - 1;
        start = size_ - static_cast<int32_t>(blocks_[block].size());
    } else {
        block = blockOf(position, start);
    }
    compactKeysWhenWasteful();
    insertIntoBlock(block, static_cast<size_t>(position - start), {row, storeKey(key)});
}

int32_t SortedKeyIndex::erase(int32_t position) {
    int32_t start = 0;
    const size_t block = blockOf(position, start);
    Block& entries = blocks_[block];
    auto it = entries.begin() + (position - start);
    const Entry erased = *it;
    unusedKeyBytes_ += static_cast<uint32_t>(LengthBytes + keyAt(erased.key).size());
    entries.erase(it);
    --size_;
    if (entries.empty()) {
        removeBlock(block);
    } else if (entries.size() < MaxBlock / 4 && block + 1 < blocks_.size() &&
               entries.size() + blocks_[block + 1].size() <= MaxBlock) {
        // Keep blocks from thinning out after many deletions.
        entries.insert(entries.end(), blocks_[block + 1].begin(), blocks_[block + 1].end());
        removeBlock(block + 1);
    } else {
        changeBlockSize(block, -1);
    }
    return erased.row;
}

void SortedKeyIndex::removeBlock(size_t block) {
    blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(block));
    rebuildStarts();
}

void SortedKeyIndex::clear() {
    std::vector<Block>().swap(blocks_);
    std::vector<int32_t>().swap(starts_);
    std::string().swap(keys_);
    keyBytes_ = 0;
    unusedKeyBytes_ = 0;
    size_ = 0;
}

void SortedKeyIndex::reserve(Batch& batch, size_t rows, uint64_t nameBytes) {
    reserveWhole(batch.entries_, rows);
    keys_.resize(keyBytes_);
    // With room besides for the most the last key may take.
    reserveWhole(keys_, keyBytes_ + static_cast<size_t>(std::min(nameBytes, rows * MostKeyBytes)) +
                            rows * LengthBytes + LengthBytes + MostKeyBytes);
}

void SortedKeyIndex::addName(Batch& batch, std::string_view trimmedName) {
    // The key is written straight into the text of keys, in the room the
    // most it may take needs.
    const uint32_t offset = keyBytes_;
    const size_t most = size_t{offset} + LengthBytes + 4 * std::min(trimmedName.size(), storekey::KeyCharacters);
    if (most > keys_.size())
        growKeyRoom(most);
    char* at = keys_.data() + offset;
    const size_t length = storekey::writeKey(trimmedName, at + LengthBytes);
    at[0] = static_cast<char>(length & 0xFF);
    at[1] = static_cast<char>(length >> 8);
    keyBytes_ = static_cast<uint32_t>(offset + LengthBytes + length);
    const std::string_view key(at + LengthBytes, length);

    if (batch.entries_.empty()) {
        batch.firstKey_ = key;
        batch.shared_ = key.size();
    } else {
        const size_t common = sharedBeginning(batch.firstKey_, key, batch.shared_);
        if (common < batch.shared_) {
            batch.shared_ = common;
            batch.sharedSince_ = batch.entries_.size();
        }
    }
    const auto row = static_cast<int32_t>(batch.entries_.size());
    batch.entries_.push_back({eightBytesFrom(key, batch.shared_), {row, offset}});
}

// The entries are sorted by eight bytes held beside each, taken after the
// part that every key shares ("tile " of "Tile 1", "Tile 2", ...), so that
// most are placed without reading their keys; only entries whose eight
// bytes agree compare their whole keys.
bool SortedKeyIndex::indexRows(Batch batch) {
    std::vector<BatchEntry>& entries = batch.entries_;
    for (size_t i = 0; i < batch.sharedSince_; ++i)
        entries[i].eightBytes = eightBytesFrom(keyAt(entries[i].entry.key), batch.shared_);

    const auto byKey = [this](const BatchEntry& a, const BatchEntry& b) {
        return compareKeys(keyAt(a.entry.key), keyAt(b.entry.key)) < 0;
    };
    sortByKeys(entries, byKey);
    // Blocks three quarters full: room for later insertions without a split.
    constexpr size_t Fill = MaxBlock * 3 / 4;
    std::vector<Block> blocks;
    blocks.reserve((entries.size() + Fill - 1) / Fill);
    for (size_t begin = 0; begin < entries.size(); begin += Fill) {
        const size_t end = std::min(begin + Fill, entries.size());
        Block& block = blocks.emplace_back();
        block.reserve(end - begin);
        for (size_t i = begin; i < end; ++i) {
            // Two rows of one key lie side by side, their eight bytes alike.
            if (i > 0 && entries[i].eightBytes == entries[i - 1].eightBytes && !byKey(entries[i - 1], entries[i])) {
                clear();
                return false;
            }
            block.push_back(entries[i].entry);
        }
    }
    blocks_ = std::move(blocks);
    size_ = static_cast<int32_t>(entries.size());
    rebuildStarts();
    return true;
}
