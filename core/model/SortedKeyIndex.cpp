#include "core/model/SortedKeyIndex.h"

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

namespace {

// Up to this many entries or key bytes a block or the text of keys grows
// one at a time.
constexpr size_t SmallEntries = 16;
constexpr size_t SmallKeyBytes = 128;
constexpr size_t LengthBytes = 2;

size_t lowestBit(size_t k) { return k & (~k + 1); }

} // namespace

std::string_view SortedKeyIndex::keyAt(uint32_t offset) const {
    const auto* at = reinterpret_cast<const unsigned char*>(keys_.data()) + offset;
    return {reinterpret_cast<const char*>(at) + LengthBytes, static_cast<size_t>(at[0] | at[1] << 8)};
}

uint32_t SortedKeyIndex::storeKey(std::string_view key) {
    const size_t offset = keys_.size();
    if (offset + LengthBytes + key.size() > std::numeric_limits<uint32_t>::max())
        throw std::bad_alloc();
    makeRoom(keys_, LengthBytes + key.size(), SmallKeyBytes);
    keys_.push_back(static_cast<char>(key.size() & 0xFF));
    keys_.push_back(static_cast<char>(key.size() >> 8));
    keys_.append(key);
    return static_cast<uint32_t>(offset);
}

void SortedKeyIndex::compactKeysWhenWasteful() {
    if (unusedKeyBytes_ <= SmallKeyBytes || unusedKeyBytes_ <= keys_.size() / 2)
        return;
    std::string kept;
    kept.reserve(keys_.size() - unusedKeyBytes_);
    const auto keep = [&](Entry& entry) {
        const auto offset = static_cast<uint32_t>(kept.size());
        kept.append(keys_, entry.key, LengthBytes + keyAt(entry.key).size());
        entry.key = offset;
    };
    for (Block& block : blocks_)
        std::for_each(block.begin(), block.end(), keep);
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
    unusedKeyBytes_ = 0;
    size_ = 0;
}

namespace {

// Eight bytes of the key from a byte position, big-endian, padded with
// spaces as compareKeys pads a shorter key.
uint64_t eightBytesFrom(std::string_view key, size_t from) {
    constexpr uint64_t Spaces = 0x2020202020202020;
    const size_t count = from < key.size() ? std::min<size_t>(8, key.size() - from) : 0;
    if (count == 0)
        return Spaces;
    uint64_t value = 0;
    if (count == 8) {
        std::memcpy(&value, key.data() + from, 8);
        return std::endian::native == std::endian::little ? __builtin_bswap64(value) : value;
    }
    for (size_t i = 0; i < count; ++i)
        value = value << 8 | static_cast<unsigned char>(key[from + i]);
    return value << (8 * (8 - count)) | Spaces >> (8 * count);
}

// Sorts entries by their eight bytes, left packed to smaller numbers that
// order and match the entries as the bytes did: each byte becomes its rank
// among the values its place takes, and the ranks of the places make one
// number in mixed radix (keys that differ in a few digits, "tile 1" to
// "tile 99999", need 18 bits so, not 40). The numbers are then sorted a
// digit of 11 bits at a time from the lowest, skipping digits in which all
// entries agree.
template <typename Entries>
void sortByEightBytes(Entries& entries) {
    // Only the places where the entries differ count.
    uint64_t all = ~uint64_t{0}, any = 0;
    for (const auto& entry : entries) {
        all &= entry.eightBytes;
        any |= entry.eightBytes;
    }
    std::array<unsigned, 8> shifts; // of the differing places
    size_t places = 0;
    for (unsigned byte = 0; byte < 8; ++byte)
        if (((all ^ any) >> (8 * byte)) & 0xFF)
            shifts[places++] = 8 * byte;
    // Which values each place takes (marked, not counted: a count is a
    // chain of additions to the same few counters, one waiting for another).
    std::array<std::array<bool, 256>, 8> seen{};
    for (const auto& entry : entries)
        for (size_t place = 0; place < places; ++place)
            seen[place][(entry.eightBytes >> shifts[place]) & 0xFF] = true;
    // A byte's rank times the number of ways the places below it can go.
    std::array<std::array<uint64_t, 256>, 8> weighted{};
    unsigned __int128 ways = 1; // at most 2^64
    for (size_t place = 0; place < places; ++place) {
        uint64_t rank = 0;
        for (size_t value = 0; value < 256; ++value)
            if (seen[place][value])
                weighted[place][value] = static_cast<uint64_t>(rank++ * ways);
        ways *= rank;
    }

    constexpr unsigned DigitBits = 11;
    constexpr size_t DigitValues = size_t{1} << DigitBits;
    const auto digitOf = [](uint64_t packed, unsigned digit) {
        return static_cast<size_t>(packed >> (DigitBits * digit)) & (DigitValues - 1);
    };
    const unsigned digits =
        (static_cast<unsigned>(std::bit_width(static_cast<uint64_t>(ways - 1))) + DigitBits - 1) / DigitBits;
    std::vector<std::array<uint32_t, DigitValues>> counts(digits);
    for (auto& entry : entries) {
        uint64_t packed = 0;
        for (size_t place = 0; place < places; ++place)
            packed += weighted[place][(entry.eightBytes >> shifts[place]) & 0xFF];
        entry.eightBytes = packed;
        for (unsigned digit = 0; digit < digits; ++digit)
            ++counts[digit][digitOf(packed, digit)];
    }
    Entries sorted;
    reserveWhole(sorted, entries.size());
    sorted.resize(entries.size());
    for (unsigned digit = 0; digit < digits; ++digit) {
        std::array<uint32_t, DigitValues>& count = counts[digit];
        if (std::find(count.begin(), count.end(), entries.size()) != count.end())
            continue;
        uint32_t next = 0;
        for (uint32_t& start : count)
            next += std::exchange(start, next);
        for (const auto& entry : entries)
            sorted[count[digitOf(entry.eightBytes, digit)]++] = entry;
        entries.swap(sorted);
    }
}

} // namespace

void SortedKeyIndex::reserve(Batch& batch, size_t rows, uint64_t nameBytes) {
    constexpr uint64_t MostKeyBytes = 4 * storekey::KeyCharacters;
    reserveWhole(batch.entries_, rows);
    reserveWhole(keys_,
                 keys_.size() + static_cast<size_t>(std::min(nameBytes, rows * MostKeyBytes)) + rows * LengthBytes);
}

void SortedKeyIndex::addKey(Batch& batch, std::string_view key) {
    if (batch.entries_.empty()) {
        batch.firstKey_ = key;
        batch.shared_ = key.size();
    } else {
        const std::string_view first = std::string_view(batch.firstKey_).substr(0, std::min(batch.shared_, key.size()));
        const size_t common =
            static_cast<size_t>(std::mismatch(first.begin(), first.end(), key.begin()).first - first.begin());
        if (common < batch.shared_) {
            batch.shared_ = common;
            batch.sharedSince_ = batch.entries_.size();
        }
    }
    const auto row = static_cast<int32_t>(batch.entries_.size());
    batch.entries_.push_back({eightBytesFrom(key, batch.shared_), {row, storeKey(key)}});
}

// The entries are sorted by eight bytes held beside each, taken after the
// part that every key shares ("tile " of "Tile 1", "Tile 2", ...), so that
// most are placed without reading their keys; only entries whose eight
// bytes agree compare their whole keys.
bool SortedKeyIndex::indexRows(Batch batch) {
    std::vector<BatchEntry>& entries = batch.entries_;
    for (size_t i = 0; i < batch.sharedSince_; ++i)
        entries[i].eightBytes = eightBytesFrom(keyAt(entries[i].entry.key), batch.shared_);

    const auto byEightBytes = [](const BatchEntry& a, const BatchEntry& b) { return a.eightBytes < b.eightBytes; };
    const auto byKey = [this](const BatchEntry& a, const BatchEntry& b) {
        return compareKeys(keyAt(a.entry.key), keyAt(b.entry.key)) < 0;
    };
    if (!std::is_sorted(entries.begin(), entries.end(), byEightBytes))
        sortByEightBytes(entries);
    // Entries whose eight bytes agree are ordered by their whole keys.
    for (auto run = entries.begin(); run != entries.end();) {
        const auto end = std::find_if(run + 1, entries.end(),
                                      [&](const BatchEntry& entry) { return entry.eightBytes != run->eightBytes; });
        if (end - run > 1) {
            if (!std::is_sorted(run, end, byKey))
                std::sort(run, end, byKey);
            if (std::adjacent_find(run, end, [&](const BatchEntry& a, const BatchEntry& b) { return !byKey(a, b); }) !=
                end) {
                clear();
                return false;
            }
        }
        run = end;
    }
    // Blocks three quarters full: room for later insertions without a split.
    constexpr size_t Fill = MaxBlock * 3 / 4;
    std::vector<Block> blocks;
    blocks.reserve((entries.size() + Fill - 1) / Fill);
    for (size_t begin = 0; begin < entries.size(); begin += Fill) {
        const size_t end = std::min(begin + Fill, entries.size());
        Block& block = blocks.emplace_back();
        block.reserve(end - begin);
        for (size_t i = begin; i < end; ++i)
            block.push_back(entries[i].entry);
    }
    blocks_ = std::move(blocks);
    size_ = static_cast<int32_t>(entries.size());
    rebuildStarts();
    return true;
}
